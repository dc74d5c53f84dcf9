// The main page of the side menu: the logo and six large icon buttons that open the settings, the ROI
// editor, the statistics and the temperature chart, and trigger a manual capture of cavity or product.
#pragma once

#include <QList>
#include <QRect>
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

    // Caption size of the icon buttons in pixels, and the part of an icon button the caption has (below
    // the icon, inside the button's edge), in the button's coordinates.
    static constexpr int CaptionPixelSize = 16;
    static QRect CaptionBox(const QPushButton *button);

protected:
    // Sets the logo stretched to the logo button, so a replaced picture shows at the next showing.
    void showEvent(QShowEvent *event) override;
    // Fits every caption to its button again: one or two lines, smaller when needed, never cut.
    void resizeEvent(QResizeEvent *event) override;

private:
    void FitCaptions();

    QPushButton *logo_;
    QList<QPushButton *> buttons_;
};
