// The digit pad that a field makes for itself when it is tapped; it types into that one field.
#pragma once

#include <QPointer>
#include <QWidget>

class QButtonGroup;
class ColorButton;
class Edit;

class NumberKeyPad : public QWidget
{
    Q_OBJECT
public:
    // The bound field is the parent; without one the pad types nowhere.
    explicit NumberKeyPad(Edit *field);
    ~NumberKeyPad() override;

    Edit *field() const;
    // The next key replaces the field's content.
    bool fresh() const { return fresh_; }
    void setFresh(bool fresh) { fresh_ = fresh; }
    // A closed pad is not shown again.
    bool isClosed() const { return closed_; }

    QButtonGroup *digitGroup() const { return digits_; }
    ColorButton *eraseButton() const { return erase_; }
    ColorButton *confirmButton() const { return confirm_; }

public slots:
    void setContent(int id);
    void eraseContent();
    void eraseAll();
    void HideUpdate();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<Edit> field_;
    bool fresh_ = true;
    bool closed_ = false;
    QButtonGroup *digits_;
    ColorButton *erase_;
    ColorButton *confirm_;
};
