// A file manager's drag, for the desktop tests: a window titled "File Drag Source" that drags
// the files named on its command line, as a list of file URLs, as soon as a mouse button goes
// down in it. The test then moves the pointer to where it drops them.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

class FileDragSource final : public QWidget {
 public:
  explicit FileDragSource(QList<QUrl> files) : files_(std::move(files)) {}

 protected:
  void mousePressEvent(QMouseEvent*) override {
    auto* data = new QMimeData;
    data->setUrls(files_);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
  }

 private:
  QList<QUrl> files_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QList<QUrl> files;
  for (int i = 1; i < argc; ++i) files << QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i]));
  FileDragSource window(files);
  window.setWindowTitle(QStringLiteral("File Drag Source"));
  window.resize(200, 100);
  window.show();
  return application.exec();
}
