/*
 * Turns the runtime's requests for a message box, a file dialog or a popup menu into Qt dialogs
 * and gives back the runtime's answers: a button number from 1, a chosen path or nothing, or an
 * entry number from 1 (0 when none is chosen). ShowMessage measures the text and hands a text too
 * tall for a QMessageBox to ShowLongMessage, which gets the same buttons, icon and choices.
 * PlaceNextPopup sets a one-time position that the next ShowPopup uses and then clears.
 */
#include "platform/qt/dialogs.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <algorithm>

#include "platform/qt/art.h"
#include "platform/qt/long_message_box.h"

namespace qtscreen {
namespace {

// Used once: ShowPopup clears it, so the menu after that opens at the mouse again.
std::optional<QPoint> gNextPopupAt;  // a menu asked for from the keyboard

// The size is passed along, so the bytes are taken by length rather than up to a NUL.
QString Text(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The label a button shows, without its mnemonic marker, for comparing.
QString Plain(QString label) { return label.remove(QLatin1Char('&')).trimmed(); }

struct BoxIcon {
  QMessageBox::Icon standard = QMessageBox::NoIcon;
  QPixmap art;  // an image named in place of an icon
};

// The first word that matches wins, in this order: a name holding both "question" and "warning"
// gives Warning. An empty name gives no icon.
BoxIcon IconFor(const std::string& icon) {
  const QString name = Plain(Text(icon)).toLower();
  if (name.isEmpty()) return {};
  auto has = [&](const char* word) { return name.contains(QLatin1String(word)); };
  if (has("exclamation") || has("warning")) return {QMessageBox::Warning, {}};
  if (has("question")) return {QMessageBox::Question, {}};
  if (has("hand") || has("error") || has("stop")) return {QMessageBox::Critical, {}};
  if (has("asterisk") || has("info")) return {QMessageBox::Information, {}};
  // No known word matched, so the name is looked up as art; when nothing is found the box has no
  // icon.
  if (const QIcon art = ArtIcon(icon); !art.isNull()) return {QMessageBox::NoIcon, art.pixmap(32, 32)};
  return {};
}

// The picture a message box shows for its icon, for a box of our own.
QPixmap Picture(const BoxIcon& icon) {
  // Art named in place of an icon comes first.
  if (!icon.art.isNull()) return icon.art;
  QStyle::StandardPixmap kind;
  switch (icon.standard) {
    case QMessageBox::Warning: kind = QStyle::SP_MessageBoxWarning; break;
    case QMessageBox::Question: kind = QStyle::SP_MessageBoxQuestion; break;
    case QMessageBox::Critical: kind = QStyle::SP_MessageBoxCritical; break;
    case QMessageBox::Information: kind = QStyle::SP_MessageBoxInformation; break;
    // NoIcon has no standard picture and gives a null pixmap.
    default: return {};
  }
  const int size = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  return QApplication::style()->standardIcon(kind).pixmap(size, size);
}

// The button that Esc and the close box choose, as desktops do: Cancel, else No (the safe
// answer of a confirmation), else OK, else the only one; -1 when there is none of these.
int EscapeButton(const QStringList& labels) {
  // The outer loop gives the order of precedence: for {"&Yes", "&No"} this returns 1.
  for (const char* wanted : {"cancel", "no", "ok"}) {
    for (int i = 0; i < labels.size(); ++i) {
      if (Plain(labels[i]).toLower() == QLatin1String(wanted)) return i;
    }
  }
  // For {"Yes", "Retry"} there is no such button and the answer is -1.
  return labels.size() == 1 ? 0 : -1;
}

// A text taller than a box may be (a crash report shown whole) would push the buttons off
// the screen: a box wraps its text at about half the screen's width, at most 500 points.
bool TallerThanABox(const QString& text, const QFont& font, const QRect& available) {
  // A rectangle of height 0 with word wrap yields the height the text needs. On a 1920x1040 area
  // it wraps at 500 and is too tall above 624.
  const QRect wrapped = QFontMetrics(font).boundingRect(QRect(0, 0, std::min(available.width() / 2, 500), 0),
                                                        Qt::TextWordWrap | Qt::TextExpandTabs, text);
  return wrapped.height() > available.height() * 3 / 5;
}

// "Cabs List (*.cablist)" with "*.a;*.b" patterns in the form Qt reads: "Name (*.a *.b)".
QString FilterText(const rt::FileFilter& filter) {
  QString name = Text(filter.name).trimmed();
  const qsizetype paren = name.lastIndexOf(QLatin1Char('('));
  // A trailing "(...)" is dropped from the name so the patterns are not shown twice. A name that
  // starts with '(' is kept whole, since paren must be above 0.
  if (paren > 0 && name.endsWith(QLatin1Char(')'))) name = name.left(paren).trimmed();
  // "*.cablist;*.txt" becomes "*.cablist *.txt".
  QString patterns = Text(filter.pattern).replace(QLatin1Char(';'), QLatin1Char(' ')).simplified();
  // A filter without patterns matches every file.
  if (patterns.isEmpty()) patterns = QStringLiteral("*");
  return name.isEmpty() ? patterns : name + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

}  // namespace

int ShowMessage(const rt::MessageRequest& request, QWidget* owner) {
  QWidget* parent = owner;
  // Windows line ends become single newlines.
  const QString text = Text(request.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList labels;
  for (const std::string& label : request.buttons) labels << Text(label);
  // A request without buttons still gets one, so there is always a default.
  if (labels.isEmpty()) labels << QStringLiteral("OK");
  // defaultButton counts from 1 and is clamped: 0 or less picks the first button, too large picks
  // the last.
  const int wanted = std::clamp(request.defaultButton, 1, static_cast<int>(labels.size())) - 1;
  const int escape = EscapeButton(labels);
  const BoxIcon icon = IconFor(request.icon);

  // Without a parent the primary screen is measured; when there is no screen the long box is never
  // chosen.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen && TallerThanABox(text, QApplication::font("QMessageBox"), screen->availableGeometry())) {
    return ShowLongMessage({.text = text, .caption = Text(request.caption), .icon = Picture(icon), .buttons = labels,
                            .defaultButton = wanted, .escapeButton = escape},
                           parent);
  }

  QMessageBox box(parent);
  box.setWindowTitle(Text(request.caption));
  // Plain text, so markup in the message shows as written.
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  if (icon.art.isNull()) {
    box.setIcon(icon.standard);
  } else {
    box.setIconPixmap(icon.art);
  }
  std::vector<QPushButton*> buttons;
  // Every button gets the same role, and the answer is found by comparing clickedButton against
  // this list.
  for (const QString& label : labels) buttons.push_back(box.addButton(label, QMessageBox::ActionRole));
  box.setDefaultButton(buttons[static_cast<std::size_t>(wanted)]);
  if (escape >= 0) box.setEscapeButton(buttons[static_cast<std::size_t>(escape)]);

  box.exec();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i + 1);
  }
  // When no listed button was clicked, the Esc button's number is returned, or else the default's.
  return escape >= 0 ? escape + 1 : wanted + 1;
}

std::optional<std::string> ShowFileDialog(const rt::FileRequest& request, QWidget* owner) {
  QFileDialog dialog(owner, Text(request.title));
  // Qt's own dialog is used, not the platform's.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const bool saving = request.kind == rt::FileRequest::Kind::Save;
  dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Only an open request with mustExist limits the choice to files that exist.
  dialog.setFileMode(!saving && request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // The overwrite question is asked only when saving and the request asks for it.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !(saving && request.overwritePrompt));
  QStringList filters;
  for (const rt::FileFilter& filter : request.filters) filters << FilterText(filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  QString extension = Text(request.defaultExtension);
  while (extension.startsWith(QLatin1Char('.'))) extension.remove(0, 1);
  // Leading dots are removed, since the suffix is set without one.
  dialog.setDefaultSuffix(extension);
  if (!request.file.empty()) {
    const QFileInfo start(Text(request.file));
    // A folder opens as itself. For a file, its folder is opened when that folder exists, and the
    // file name is filled in.
    if (start.isDir()) {
      dialog.setDirectory(start.absoluteFilePath());
    } else {
      if (start.absoluteDir().exists()) dialog.setDirectory(start.absolutePath());
      dialog.selectFile(start.fileName());
    }
  }
  // A cancelled dialog, or one with no file selected, gives nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // Only the first selected file is returned, as UTF-8.
  return dialog.selectedFiles().front().toStdString();
}

void PlaceNextPopup(std::optional<QPoint> onScreen) { gNextPopupAt = onScreen; }

int ShowPopup(const rt::PopupRequest& request, QWidget* owner) {
  const QPoint at = gNextPopupAt.value_or(QCursor::pos());
  gNextPopupAt.reset();
  QMenu menu(owner);
  std::vector<QAction*> entries;
  for (const std::string& entry : request.entries) {
    // A "-" entry becomes a separator and is not counted.
    if (entry == "-") menu.addSeparator();
    else entries.push_back(menu.addAction(Text(entry)));
  }
  QAction* chosen = menu.exec(at);
  const auto it = std::find(entries.begin(), entries.end(), chosen);
  // Entries are numbered among the non-separator ones: for {"Cut", "-", "Paste"}, choosing Paste
  // returns 2, and dismissing the menu returns 0.
  return chosen && it != entries.end() ? static_cast<int>(it - entries.begin() + 1) : 0;
}

}  // namespace qtscreen
