// Entry point of the mould monitor.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.showFullScreen();
    return app.exec();
}
