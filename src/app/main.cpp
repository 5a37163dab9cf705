#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    QApplication::setOrganizationName(QStringLiteral("Tolvane"));

    // Until the application shell lands, the program shows a plain main
    // window so that the build and start-up path can be exercised.
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tolvane"));
    auto *label = new QLabel(QStringLiteral("Tolvane"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(800, 600);
    window.show();
    return app.exec();
}
