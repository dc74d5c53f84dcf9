// The image picker's lower part: the list of templates or recorded pictures of the chosen source.
#pragma once

#include <QWidget>

class QListView;
class imageInfoListModel;

class ImagePickForm_List : public QWidget
{
    Q_OBJECT
public:
    explicit ImagePickForm_List(QWidget *parent = nullptr);

    imageInfoListModel *Model() const { return model_; }
    QListView *View() const { return view_; }

signals:
    void rowClicked(int row);

private:
    QListView *view_;
    imageInfoListModel *model_;
};
