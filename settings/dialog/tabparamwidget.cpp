// The settings tab base; its destructor is kept here so the class has one home.
#include "settings/dialog/tabparamwidget.h"

TabParamWidget::~TabParamWidget() = default;
