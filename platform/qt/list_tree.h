#pragma once
// The tree view that shows a list. Qt moves a list's current row by itself (the focus coming
// in, the window activated again, rows loaded); only a left click on a row or a navigation
// key in the list is the user's own choice, the only kind that may reach the unit. The
// Menu key and Shift+F10 are the keyboard's right click.
#include <QTreeView>
#include <functional>

namespace qtscreen {

class ListTree final : public QTreeView {
 public:
  struct Handlers {
    // A right press on the rows: the row and column under the mouse (from 1; 0 for the space
    // below the rows).
    std::function<void(int row, int column)> rightPress;
    // The Menu key or Shift+F10.
    std::function<void()> menuKey;
  };

  ListTree(QWidget* parent, Handlers handlers);

  // True while the user's own click or key is moving the current row.
  bool UserMoving() const { return userMoving_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Typing would jump to a row whose text starts so: a row nobody chose.
  void keyboardSearch(const QString&) override {}

 private:
  // Runs Qt's own handling of an input event, telling whether it is the user's choosing.
  template <class Step>
  void AsUser(bool byUser, Step&& step) {
    const bool outer = userMoving_;
    userMoving_ = byUser;
    step();
    userMoving_ = outer;
  }

  Handlers handlers_;
  bool userMoving_ = false;
};

}  // namespace qtscreen
