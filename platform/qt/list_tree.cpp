/*
 * Sorts a list's input into the user's own choosing and everything else. Right presses and the
 * menu keys go only to the handlers. Left clicks on rows, left drags and navigation keys run Qt's
 * own handling inside AsUser, so UserMoving is true while they move the current row. Any other
 * current-row change happens with UserMoving false.
 */
#include "platform/qt/list_tree.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace qtscreen {
namespace {

bool IsNavigationKey(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

bool IsMenuKey(const QKeyEvent& event) {
  // The keypad flag is dropped before comparing, so Menu must come with no other modifier and F10
  // with Shift alone.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
         (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

}  // namespace

ListTree::ListTree(QWidget* parent, Handlers handlers) : QTreeView(parent), handlers_(std::move(handlers)) {}

void ListTree::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() == Qt::RightButton) {
    // Qt never sees the right press, so it moves no row. For example, a press on the third row's
    // second column reports (3, 2).
    handlers_.rightPress(index.isValid() ? index.row() + 1 : 0, index.isValid() ? index.column() + 1 : 0);
    return;
  }
  // A click on the space below the rows takes the focus and leaves the highlight alone, as
  // the runtime's lists do.
  if (!index.isValid()) {
    setFocus(Qt::MouseFocusReason);
    return;
  }
  AsUser(event->button() == Qt::LeftButton, [&] { QTreeView::mousePressEvent(event); });
}

void ListTree::mouseMoveEvent(QMouseEvent* event) {
  AsUser((event->buttons() & Qt::LeftButton) != 0, [&] { QTreeView::mouseMoveEvent(event); });
}

void ListTree::keyPressEvent(QKeyEvent* event) {
  if (IsMenuKey(*event)) {
    event->accept();
    handlers_.menuKey();
    return;
  }
  AsUser(IsNavigationKey(*event), [&] { QTreeView::keyPressEvent(event); });
}

}  // namespace qtscreen
