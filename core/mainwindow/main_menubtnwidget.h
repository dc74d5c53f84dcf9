// The main page of the side menu: the logo and six large icon buttons that open the settings, the ROI
// editor, the statistics and the temperature chart, and trigger a manual capture of cavity or product.
#pragma once

#include <QWidget>

class QPushButton;

class Main_MenuBtnWidget : public QWidget
{
    Q_OBJECT
public:
    explicit Main_MenuBtnWidget(QWidget *parent);

    // The extra style rules that follow the base sheet.
    static QString StyleSheetExtra();
    // The logo picture, relative to the working folder.
    static constexpr const char *LogoFile = "./logo/logo.png";

    QPushButton *logoButton() const { return logo_; }

protected:
    // Sets the logo stretched to the logo button, so a replaced picture shows at the next showing.
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *logo_;
};
