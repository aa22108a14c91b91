/*
 * Shows a runtime list field either as a ListTree over a ListModel (ListView) or as a combo box of
 * joined rows (DropListView). User actions go out through rt::user calls, and Sync then puts the
 * widget back to the runtime's Choice. syncing_ is raised around every change the view makes
 * itself, so the Qt signals those changes raise are not taken as the user's. Rows and columns
 * count from 1 toward the runtime and from 0 in Qt.
 */
#include <QComboBox>
#include <QHeaderView>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/qt/control_views.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/list_model.h"
#include "platform/qt/list_tree.h"
#include "platform/qt/window_view.h"
#include "platform/rt/props.h"
#include "platform/rt/user_action.h"

namespace qtscreen {
namespace {

// Pixels either side of a header's edge where the user can resize its column.
constexpr int kEdgeGrip = 3;

}  // namespace

// model_ is built with tree_ as its parent, so tree_ must already exist. The settings give single
// whole-row selection, no editing and columns that stay in place until ApplyColumns decides.
ListView::ListView(WindowView& view, int field)
    : ControlView(view, field),
      tree_(new ListTree(&view, {.rightPress = [this](int row, int column) { RightClicked(row, column, std::nullopt); },
                                 .menuKey = [this] { MenuKey(); }})),
      model_(new ListModel(view.Runtime(), field, tree_)) {
  SetWidget(tree_);
  tree_->setModel(model_);
  tree_->setItemDelegate(new IndentDelegate(*model_, view.Units(), tree_));
  tree_->setRootIsDecorated(false);
  tree_->setUniformRowHeights(true);
  tree_->setAllColumnsShowFocus(true);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionsMovable(false);
  // Only the user's own click or key chooses a row; wherever else Qt moved the current row, the
  // list shows the runtime's choice again.
  QObject::connect(tree_->selectionModel(), &QItemSelectionModel::currentRowChanged, tree_,
                   [this](const QModelIndex& current) {
                     // Changes made by Reload or Sync are the view's own and are dropped here.
                     if (syncing_) return;
                     // Only a move under ListTree's user flag is reported; for example, Down from
                     // row 2 reports row 3. Either way Sync then shows whatever the runtime chose,
                     // so a refused choice leaves no trace.
                     if (tree_->UserMoving() && current.isValid())
                       Acted(rt::user::Select(Runtime(), Field(), current.row() + 1, current.column() + 1));
                     Sync();
                   });
  QObject::connect(tree_, &QTreeView::doubleClicked, tree_, [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    Acted(rt::user::DoubleClick(Runtime(), Field(), index.row() + 1, index.column() + 1));
    Sync();
  });
  QObject::connect(tree_->header(), &QHeaderView::sectionMoved, tree_,
                   [this](int, int fromVisual, int toVisual) { ColumnDragged(fromVisual, toVisual); });
  ApplyColumns();
}

ListView::~ListView() = default;

QWidget* ListView::MouseWidget() const { return tree_->viewport(); }

void ListView::RightClicked(int row, int column, std::optional<QPoint> menuAt) {
  PlaceNextPopup(menuAt);
  Acted(rt::user::RightClick(Runtime(), Field(), row, column));
  Sync();
}

// The keyboard's right click is one on the highlighted row, and its menu opens just below
// that row (at the list's top without one).
void ListView::MenuKey() {
  const int choice = Runtime().Choice(Field());
  // A Choice outside 1..rowCount, such as 0 or 7 with five rows, counts as no row, and the menu
  // opens at the viewport's top left.
  const int row = choice >= 1 && choice <= model_->rowCount() ? choice : 0;
  QPoint at = tree_->viewport()->rect().topLeft();
  if (row != 0) {
    const QModelIndex index = model_->index(row - 1, 0);
    // Scrolled into view first, so that visualRect gives a place that is on screen.
    tree_->scrollTo(index);
    at = tree_->visualRect(index).bottomLeft();
  }
  RightClicked(row, 0, tree_->viewport()->mapToGlobal(at));
}

void ListView::ApplyColumns() {
  const auto& columns = model_->Columns();
  QHeaderView* header = tree_->header();
  // Columns can be dragged only when at least one is movable; ColumnDragged puts each drag back
  // itself.
  header->setSectionsMovable(std::any_of(columns.begin(), columns.end(), [](const rt::ListColumn& c) { return c.movable; }));
  header->setFirstSectionMovable(true);  // a tree view's header keeps its first column in place otherwise
  // Showing a header that is shown already sizes it again from every section's text.
  const bool headed = std::any_of(columns.begin(), columns.end(), [](const rt::ListColumn& c) { return !c.header.empty(); });
  if (header->isHidden() == headed) header->setHidden(!headed);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int section = static_cast<int>(i);
    header->setSectionResizeMode(section, columns[i].resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    // Widths are converted from the runtime's units to pixels. Any width the user dragged is lost,
    // which is why ListChanged calls this only when the column count changes.
    header->resizeSection(section, View().Units().ToPixelsX(columns[i].width));
  }
}

void ListView::ColumnDragged(int fromVisual, int toVisual) {
  if (syncing_) return;
  QHeaderView* header = tree_->header();
  syncing_ = true;
  // The section is put straight back under syncing_, so the sectionMoved this raises returns at
  // once and the runtime decides the order. For example, a drag from visual 0 to 2 reports
  // MoveColumn(1, 3) and leaves the header as it was.
  header->moveSection(toVisual, fromVisual);
  syncing_ = false;
  Acted(rt::user::MoveColumn(Runtime(), Field(), fromVisual + 1, toVisual + 1));
  Sync();
}

void ListView::StylesChanged() {
  model_->StylesChanged();
  tree_->viewport()->update();
}

// False when the list is hidden or the point lies outside it. Otherwise true, with row, column 0
// and zone Nowhere over the header's empty end, outside the viewport or below the last row.
bool ListView::ListPartAt(QPoint inWindow, rt::Pointer& at) const {
  if (!tree_->isVisible() || !tree_->rect().contains(tree_->mapFrom(&View(), inWindow))) return false;
  at.list = Field();
  at.row = at.column = 0;
  at.zone = LISTZONE::Nowhere;
  const QHeaderView* header = tree_->header();
  if (const QPoint onHeader = header->mapFrom(&View(), inWindow); header->isVisible() && header->rect().contains(onHeader)) {
    const int logical = header->logicalIndexAt(onHeader);
    if (logical < 0) return true;
    // The column is given by its visual place, from 1, not by Qt's logical index.
    at.column = header->visualIndex(logical) + 1;
    const int rightEdge = header->sectionViewportPosition(logical) + header->sectionSize(logical);
    const bool resizable = header->sectionResizeMode(logical) == QHeaderView::Interactive;
    // Within kEdgeGrip pixels of a resizable column's right edge is the grip: with the edge at
    // x=120, any x from 117 to 123 gives Right, and any other x gives Header.
    at.zone = resizable && std::abs(onHeader.x() - rightEdge) <= kEdgeGrip ? LISTZONE::Right : LISTZONE::Header;
    return true;
  }
  const QPoint onRows = tree_->viewport()->mapFrom(&View(), inWindow);
  if (!tree_->viewport()->rect().contains(onRows)) return true;
  const QModelIndex index = tree_->indexAt(onRows);
  if (!index.isValid()) return true;
  at.row = index.row() + 1;
  at.column = index.column() + 1;
  at.zone = LISTZONE::Field;
  return true;
}

void ListView::ListChanged() {
  // Counted before Reload brings the model's columns in line with the runtime's.
  const bool sameColumns = model_->Columns().size() == Runtime().ListColumns(Field()).size();
  syncing_ = true;
  model_->Reload();
  syncing_ = false;
  // Widths the user dragged stay while the format stays.
  if (!sameColumns) ApplyColumns();
  Sync();
}

void ListView::Sync() {
  // A column count or column text that differs from the runtime's forces a reload and fresh
  // widths, even without a ListChanged.
  if (model_->Columns().size() != Runtime().ListColumns(Field()).size() ||
      !std::equal(model_->Columns().begin(), model_->Columns().end(), Runtime().ListColumns(Field()).begin(),
                  [](const rt::ListColumn& a, const rt::ListColumn& b) { return a.text == b.text; })) {
    syncing_ = true;
    model_->Reload();
    syncing_ = false;
    ApplyColumns();
  }
  const int choice = Runtime().Choice(Field());
  syncing_ = true;
  // The runtime's Choice becomes the current, selected and scrolled-to row; any value outside
  // 1..rowCount, such as 0, clears the highlight.
  if (choice >= 1 && choice <= model_->rowCount()) {
    const QModelIndex index = model_->index(choice - 1, 0);
    tree_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tree_->scrollTo(index);
  } else {
    tree_->selectionModel()->clear();
  }
  syncing_ = false;
}

DropListView::DropListView(WindowView& view, int field) : ControlView(view, field), combo_(new QComboBox(&view)) {
  SetWidget(combo_);
  // QComboBox raises activated only for the user's choice, so no user flag is needed here.
  QObject::connect(combo_, &QComboBox::activated, combo_, [this](int index) {
    Acted(rt::user::Select(Runtime(), Field(), index + 1));
    Sync();
  });
}

void DropListView::ListChanged() {
  syncing_ = true;
  // Rebuilt under syncing_ from the runtime's rows 1..records.
  combo_->clear();
  const std::size_t records = Runtime().ListRecords(Field());
  for (std::size_t row = 1; row <= records; ++row) {
    const std::vector<std::string> cells = Runtime().ListRow(Field(), row);
    QString shown;
    // Cells are joined by two spaces, so "A", "B" shows as "A  B"; an empty leading cell adds no
    // separator.
    for (const std::string& cell : cells) shown += (shown.isEmpty() ? QString() : QStringLiteral("  ")) + FromUtf8(cell);
    combo_->addItem(shown);
  }
  syncing_ = false;
  Sync();
}

void DropListView::Sync() {
  syncing_ = true;
  const int choice = Runtime().Choice(Field());
  // -1 makes the combo box show no entry when Choice is outside 1..count.
  combo_->setCurrentIndex(choice >= 1 && choice <= combo_->count() ? choice - 1 : -1);
  syncing_ = false;
}

}  // namespace qtscreen
