// The image picker of the ROI editor: an overlay with large touch buttons for the picture kind, the
// camera and the position, and the list of templates or recorded pictures to pick from. It only emits;
// the main window connects its signals to the editor column.
#pragma once

#include <QWidget>

class ImagePickForm_List;
class ImagePickForm_Source;

class ImagePickForm : public QWidget
{
    Q_OBJECT
public:
    explicit ImagePickForm(QWidget *parent = nullptr);

    // Click button n of the source (0 template .. 4 NG records), camera or position group exactly as a
    // touch would; nothing when n is out of range.
    void SelectSource(int n);
    void SelectCamera(int n);
    void SelectDetect(int n);
    int SelectedSource() const;
    int SelectedCamera() const;
    // The rows the list shows now.
    QStringList ListRows() const;

    // Marks the editor's source, camera and position (those in use) as chosen and lists what they
    // give, without emitting: run each time the picker is shown, as the editor's own choices and the
    // main window change them without the picker.
    void ShowInUse();

    ImagePickForm_Source *SourcePart() const { return source_; }
    ImagePickForm_List *ListPart() const { return list_; }

signals:
    void sourceChange(int source);
    void cameraChange(int camera);
    void detectChange(int position);
    void imageChange(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Rebuilds the list for the current source (after the signal, so the editor has reacted).
    void RebuildList();
    void ClickIn(const char *groupName, int n);

    ImagePickForm_Source *source_;
    ImagePickForm_List *list_;
};
