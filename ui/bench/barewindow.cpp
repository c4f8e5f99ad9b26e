// The floor of the editor's start and of its animations: a bare Qt program with a main window
// holding the same six menus with as many items as the editor's, and nothing else.
//
//   barewindow                 the window, idle
//   barewindow --animate MS    a 704 x 704 picture in it that changes every MS milliseconds,
//                              drawn with one drawImage as the editor's views draw theirs
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstring>
#include <utility>

namespace {

class Picture : public QWidget {
  public:
    explicit Picture(int interval) : image_(704, 704, QImage::Format_RGB32) {
        setFixedSize(image_.size());
        image_.fill(Qt::white);
        if (interval <= 0) return;
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            // Every pixel changes, as when a drawing that fills the grid moves.
            image_.invertPixels();
            update();
        });
        timer->start(interval);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

  private:
    QImage image_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int interval = 0;
    if (argc == 3 && std::strcmp(argv[1], "--animate") == 0) interval = std::atoi(argv[2]);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Редактор курсоров"));
    // The editor's menus: their items, as many as it has.
    const std::array<std::pair<const char*, int>, 6> menus{{
        {"&Сетка", 2},
        {"&Файл", 9},
        {"&Правка", 19},
        {"&Кадры", 8},
        {"В&ид", 5},
        {"Спр&авка", 2},
    }};
    for (const auto& [title, items] : menus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(title));
        for (int i = 0; i < items; ++i) menu->addAction(QStringLiteral("Пункт %1").arg(i + 1));
    }
    window.setCentralWidget(new Picture(interval));
    window.show();
    return application.exec();
}
