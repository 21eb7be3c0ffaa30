#include "Views/ViewList.h"

#include <QGuiApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "CFMethods/XAssert.h"

namespace {

template <typename T>
bool Contains(const std::vector<T>& inList, const ViewListItem* inView) {
  return std::find(inList.begin(), inList.end(), inView) != inList.end();
}

}  // namespace

ViewList::ViewList(QWidget* inParent) : QWidget(inParent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_NoSystemBackground, false);
}

void ViewList::TrackWidthOf(QWidget* inViewport) {
  if (!inViewport) return;
  inViewport->installEventFilter(this);
  resize(inViewport->width(), height());
}

bool ViewList::eventFilter(QObject* inWatched, QEvent* inEvent) {
  if (inEvent->type() == QEvent::Resize && inWatched == parentWidget()) resize(parentWidget()->width(), height());
  return QWidget::eventFilter(inWatched, inEvent);
}

void ViewList::resizeEvent(QResizeEvent* inEvent) {
  QWidget::resizeEvent(inEvent);
  for (ViewListItem* row : Rows()) row->resize(width(), row->height());
}

ViewList::~ViewList() {
  for (ViewListItem* row : Rows()) row->setViewList(nullptr);
}

UInt64 ViewList::ModifierFlags(Qt::KeyboardModifiers inModifiers) {
  UInt64 flags = 0;
  if (inModifiers & Qt::ShiftModifier) flags |= kShiftFlag;
  if (inModifiers & Qt::ControlModifier) flags |= kControlFlag;
  if (inModifiers & Qt::AltModifier) flags |= kOptionFlag;
  if (inModifiers & Qt::MetaModifier) flags |= kCommandFlag;
  return flags;
}

UniChar ViewList::CharacterIgnoringModifiers(const QKeyEvent& inEvent) {
  switch (inEvent.key()) {
    case Qt::Key_Up: return kUpArrowCharacter;
    case Qt::Key_Down: return kDownArrowCharacter;
    case Qt::Key_Left: return kLeftArrowCharacter;
    case Qt::Key_Right: return kRightArrowCharacter;
    case Qt::Key_Home: return kHomeCharacter;
    case Qt::Key_End: return kEndCharacter;
    case Qt::Key_PageUp: return kPageUpCharacter;
    case Qt::Key_PageDown: return kPageDownCharacter;
    case Qt::Key_Delete: return kDeleteForwardCharacter;
    case Qt::Key_Backspace: return 0x7F;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return: return 13;
    case Qt::Key_Enter: return 3;
    case Qt::Key_Tab: return 9;
    default: break;
  }
  const QString text = inEvent.text();
  if (!text.isEmpty()) return text.at(0).unicode();
  // With Control or Super held the text is a control character or none: the key's own letter.
  const int key = inEvent.key();
  if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
    const QChar c(key);
    return (inEvent.modifiers() & Qt::ShiftModifier) ? c.toUpper().unicode() : c.toLower().unicode();
  }
  return 0;
}

// Rows.

std::vector<ViewListItem*> ViewList::Rows() const {
  std::vector<ViewListItem*> rows;
  for (QObject* child : children())
    if (auto* row = dynamic_cast<ViewListItem*>(child)) rows.push_back(row);
  return rows;
}

bool ViewList::IsRow(const ViewListItem* inView) const { return inView && inView->parentWidget() == this; }

std::vector<ViewListItem*> ViewList::visibleSubviews() const {
  std::vector<ViewListItem*> rows;
  for (ViewListItem* row : Rows())
    if (!row->isHidden()) rows.push_back(row);
  return rows;
}

ViewListItem* ViewList::viewAtIndex(size_t inIndex, bool inAllowingHidden) const {
  const std::vector<ViewListItem*> rows = inAllowingHidden ? Rows() : visibleSubviews();
  return inIndex < rows.size() ? rows[inIndex] : nullptr;
}

ViewListItem* ViewList::firstViewAllowingHidden(bool inAllowingHidden) const { return viewAtIndex(0, inAllowingHidden); }

ViewListItem* ViewList::lastViewAllowingHidden(bool inAllowingHidden) const {
  const std::vector<ViewListItem*> rows = inAllowingHidden ? Rows() : visibleSubviews();
  return rows.empty() ? nullptr : rows.back();
}

ViewListItem* ViewList::viewBeforeView(ViewListItem* inView, bool inAllowingHidden) const {
  const std::vector<ViewListItem*> rows = Rows();
  const auto found = std::find(rows.begin(), rows.end(), inView);
  if (found == rows.end()) {
    XAssert( false );
    return nullptr;
  }
  for (auto it = found; it != rows.begin();) {
    --it;
    if (inAllowingHidden || !(*it)->isHidden()) return *it;
  }
  return nullptr;
}

ViewListItem* ViewList::viewAfterView(ViewListItem* inView, bool inAllowingHidden) const {
  const std::vector<ViewListItem*> rows = Rows();
  const auto found = std::find(rows.begin(), rows.end(), inView);
  const bool selected = found != rows.end();
  if (!selected) {
    XAssert( selected );
    return nullptr;
  }
  for (auto it = found + 1; it != rows.end(); ++it)
    if (inAllowingHidden || !(*it)->isHidden()) return *it;
  return nullptr;
}

ViewListItem* ViewList::viewUnderMouse(const QPoint& inWindowPoint) const {
  const QPoint point = mapFrom(window(), inWindowPoint);
  for (ViewListItem* row : visibleSubviews())
    if (row->geometry().contains(point)) return row;
  return nullptr;
}

std::vector<ViewListItemProtocol*> ViewList::subviewControllers() const {
  std::vector<ViewListItemProtocol*> controllers;
  for (ViewListItem* row : Rows()) controllers.push_back(row->controller());
  return controllers;
}

std::vector<ViewListItemProtocol*> ViewList::visibleSubviewControllers() const {
  std::vector<ViewListItemProtocol*> controllers;
  for (ViewListItem* row : visibleSubviews()) controllers.push_back(row->controller());
  return controllers;
}

std::vector<ViewListItemProtocol*> ViewList::selectedViewControllers() const {
  std::vector<ViewListItemProtocol*> controllers;
  for (ViewListItem* row : selectedViews()) controllers.push_back(row->controller());
  return controllers;
}

QScrollArea* ViewList::EnclosingScrollArea() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
  return nullptr;
}

void ViewList::showViewListItem(ViewListItem* inView) {
  if (QScrollArea* area = EnclosingScrollArea(); area && inView) area->ensureWidgetVisible(inView, 0, 0);
}

void ViewList::scrollHome() {
  if (QScrollArea* area = EnclosingScrollArea()) area->verticalScrollBar()->setValue(0);
}

void ViewList::scrollEnd() {
  if (QScrollArea* area = EnclosingScrollArea())
    area->verticalScrollBar()->setValue(std::max(0, height() - area->viewport()->height()));
}

// Selection.

ViewListItem* ViewList::singleSelectedView() const {
  return mSelectedViews.size() == 1 ? mSelectedViews.front().data() : nullptr;
}

std::vector<ViewListItem*> ViewList::selectedViews() const {
  std::vector<ViewListItem*> selected;
  for (ViewListItem* row : Rows())
    if (Contains(mSelectedViews, row)) selected.push_back(row);
  return selected;
}

void ViewList::SendDidSetSelection() {
  if (mDeferDidSetSelection) {
    mNeedDeferedSetSelection = true;
    return;
  }
  mNeedDeferedSetSelection = false;
  if (mDelegate) mDelegate->ViewListDidSetSelection(this);
}

void ViewList::setSelectedViews(const std::vector<ViewListItem*>& inViews) {
  if (!mAllowMultipleSelections && inViews.size() > 1) {
    XAssert( false );
    return;
  }
  bool changed = false;
  for (const QPointer<ViewListItem>& old : mSelectedViews) {
    if (old && !Contains(inViews, old)) {
      old->setSelected(false);
      changed = true;
    }
  }
  ViewListItem* firstNew = nullptr;
  for (ViewListItem* view : inViews) {
    if (Contains(mSelectedViews, view)) continue;
    if (view->parentWidget() != this) XReportAssertion("[view superview] == self", __FILE__, __LINE__, 0);
    view->setSelected(true);
    changed = true;
    if (!firstNew) firstNew = view;
  }
  mSelectedViews.assign(inViews.begin(), inViews.end());
  if (firstNew) showViewListItem(firstNew);
  if (changed) SendDidSetSelection();
}

void ViewList::setSingleSelectedView(ViewListItem* inView) {
  if (inView)
    setSelectedViews({inView});
  else
    setSelectedViews({});
  mSelectionAncor = inView;
}

void ViewList::addSelectedView(ViewListItem* inSelectedView) {
  XAssert( inSelectedView );
  if (!inSelectedView) return;
  if (inSelectedView->parentWidget() != this)
    XReportAssertion("[inSelectedView superview] == self", __FILE__, __LINE__, 0);
  if (Contains(mSelectedViews, inSelectedView)) return;
  if (!mAllowMultipleSelections) return setSelectedViews({inSelectedView});
  std::vector<ViewListItem*> views;
  for (const QPointer<ViewListItem>& view : mSelectedViews)
    if (view) views.push_back(view);
  views.push_back(inSelectedView);
  setSelectedViews(views);
}

void ViewList::removeSelectedView(ViewListItem* inSelectedView) {
  XAssert( inSelectedView );
  if (!inSelectedView) return;
  if (inSelectedView->parentWidget() != this)
    XReportAssertion("[inSelectedView superview] == self", __FILE__, __LINE__, 0);
  if (!Contains(mSelectedViews, inSelectedView)) return;
  std::vector<ViewListItem*> views;
  for (const QPointer<ViewListItem>& view : mSelectedViews)
    if (view && view != inSelectedView) views.push_back(view);
  setSelectedViews(views);
}

void ViewList::setSelectedViewsBetweenView(ViewListItem* inAnchor, ViewListItem* inOther) {
  if (!inAnchor || !inOther) return;
  double top = std::min(inAnchor->y(), inOther->y()) - 0.1;
  double bottom = std::max(inAnchor->y(), inOther->y()) + 0.1;
  std::vector<ViewListItem*> views;
  for (ViewListItem* row : visibleSubviews())
    if (row->y() >= top && row->y() <= bottom) views.push_back(row);
  setSelectedViews(views);
  mSelectionAncor = inAnchor;
}

ViewListItem* ViewList::selectionAncor() {
  validateSelectionAncor();
  return mSelectionAncor;
}

void ViewList::validateSelectionAncor() {
  ViewListItem* old = mSelectionAncor;
  if (old && (!IsRow(old) || old->isHidden())) old = nullptr;
  mSelectionAncor = old;
  if (old && old->selected()) return;
  ViewListItem* last = nullptr;  // the last selected row before the old anchor
  ViewListItem* chosen = nullptr;
  long count = 0;
  bool passed = false;
  for (ViewListItem* row : visibleSubviews()) {
    if (!passed) {
      // Counts the rows after the last selected one, down to the old anchor.
      if (row->selected()) {
        last = row;
        count = 0;
      } else {
        ++count;
      }
      if (row == old) passed = true;
      continue;
    }
    if (row->selected()) {
      if (count > 0 || !last) chosen = row;
      break;
    }
    if (last && --count <= 0) {
      chosen = last;
      break;
    }
  }
  mSelectionAncor = chosen ? chosen : last;
  if (!mSelectionAncor && countOfSelectedViews() != 0)
    XReportAssertion("i_selectionAncor || self.countOfSelectedViews == 0", __FILE__, __LINE__, 0);
}

void ViewList::deferDidSetSelection() { mDeferDidSetSelection = true; }

void ViewList::releaseDeferDidSetSelection() {
  mDeferDidSetSelection = false;
  if (mNeedDidChangeFirstResponder) sendDidChangeResponder();
  if (mNeedDeferedSetSelection) SendDidSetSelection();
}

void ViewList::sendDidChangeResponder() {
  if (mDeferDidSetSelection) {
    mNeedDidChangeFirstResponder = true;
    return;
  }
  if (mDelegate) mDelegate->ViewListDidChangeFirstResponder(this);
  for (ViewListItem* row : visibleSubviews()) row->viewListDidChangeFirstResponder();
  mNeedDidChangeFirstResponder = false;
}

void ViewList::focusInEvent(QFocusEvent* inEvent) {
  QWidget::focusInEvent(inEvent);
  mViewIsFirstResponder = true;
  sendDidChangeResponder();
}

void ViewList::focusOutEvent(QFocusEvent* inEvent) {
  QWidget::focusOutEvent(inEvent);
  mViewIsFirstResponder = false;
  sendDidChangeResponder();
}

bool ViewList::moveSelectionUp(bool inUp, bool inAlot, bool inExtending) {
  const std::vector<ViewListItem*> rows = visibleSubviews();
  if (rows.empty()) {
    mSelectionAncor = nullptr;
    return false;
  }
  ViewListItem* anchor = selectionAncor();
  const bool extending = inExtending && mAllowMultipleSelections;
  ViewListItem* first = rows.front();
  ViewListItem* last = rows.back();
  const auto indexOf = [&](ViewListItem* row) {
    return static_cast<long>(std::find(rows.begin(), rows.end(), row) - rows.begin());
  };
  const long n = static_cast<long>(rows.size());
  if (countOfSelectedViews() == 0 || !anchor) {
    if (extending && inAlot) {
      setSelectedViews(rows);
      mSelectionAncor = inUp ? last : first;
    } else if (inAlot) {
      setSingleSelectedView(inUp ? first : last);
    } else {
      setSingleSelectedView(inUp ? last : first);
    }
    return true;
  }
  const long a = indexOf(anchor);
  if (!extending) {
    ViewListItem* target;
    if (inAlot) {
      target = inUp ? first : last;
    } else {
      long i = a;
      const long step = inUp ? -1 : 1;
      while (i >= 0 && i < n && rows[i]->selected()) i += step;
      target = (i < 0 || i >= n) ? (inUp ? first : last) : rows[i];
    }
    setSingleSelectedView(target);
    return true;
  }
  std::vector<ViewListItem*> selection = selectedViews();
  if (inAlot) {
    bool added = false;
    for (long i = inUp ? 0 : a; inUp ? i <= a : i < n; ++i)
      if (!Contains(selection, rows[i])) {
        selection.push_back(rows[i]);
        added = true;
      }
    if (added) setSelectedViews(selection);
    mSelectionAncor = anchor;
    return true;
  }
  const long toward = inUp ? 1 : -1;  // the side the run shrinks from
  const long next = a + toward;
  if (next >= 0 && next < n && rows[next]->selected()) {
    long end = next;
    while (end + toward >= 0 && end + toward < n && rows[end + toward]->selected()) end += toward;
    selection.erase(std::remove(selection.begin(), selection.end(), rows[end]), selection.end());
    setSelectedViews(selection);
  } else {
    long i = a;
    while (i - toward >= 0 && i - toward < n && rows[i - toward]->selected()) i -= toward;
    const long grow = i - toward;
    if (grow >= 0 && grow < n) {
      selection.push_back(rows[grow]);
      setSelectedViews(selection);
    }
  }
  mSelectionAncor = anchor;
  return true;
}

bool ViewList::moveSelectionUp() {
  if (Rows().empty()) return false;
  ViewListItem* target = nullptr;
  if (!mSelectedViews.empty() && mSelectedViews.front() && IsRow(mSelectedViews.front())) {
    target = viewBeforeView(mSelectedViews.front(), false);
    if (!target) return true;
  } else {
    target = lastViewAllowingHidden(false);
  }
  if (target) setSingleSelectedView(target);
  return true;
}

bool ViewList::moveSelectionDown() {
  if (Rows().empty()) return false;
  ViewListItem* target = nullptr;
  if (!mSelectedViews.empty() && mSelectedViews.back() && IsRow(mSelectedViews.back())) {
    target = viewAfterView(mSelectedViews.back(), false);
    if (!target) return true;
  } else {
    target = firstViewAllowingHidden(false);
  }
  if (target) setSingleSelectedView(target);
  return true;
}

bool ViewList::moveSelectionTo(size_t inIndex) {
  if (Rows().empty()) return false;
  if (ViewListItem* row = viewAtIndex(inIndex, false)) setSingleSelectedView(row);
  return true;
}

bool ViewList::moveSelectionToFirst() { return moveSelectionTo(0); }

bool ViewList::moveSelectionToLast() {
  ViewListItem* row = lastViewAllowingHidden(false);
  if (!row) return false;
  setSingleSelectedView(row);
  return true;
}

// Keys and commands.

bool ViewList::HandleKeyDown(const QKeyEvent& inEvent) {
  if (mDelegate && mDelegate->ViewListDidKeyDown(this, inEvent)) return true;
  if (ViewListItem* single = singleSelectedView(); single && single->controller())
    if (single->controller()->ViewListItemDidKeyDown(inEvent)) return true;
  const UniChar c = CharacterIgnoringModifiers(inEvent);
  const UInt64 flags = ModifierFlags(inEvent.modifiers());
  const bool alot = (flags & (kCommandFlag | kOptionFlag)) != 0;
  const bool extending = (flags & kShiftFlag) != 0;
  switch (c) {
    case kUpArrowCharacter:
    case kLeftArrowCharacter:
      return moveSelectionUp(true, alot, extending);
    case kDownArrowCharacter:
    case kRightArrowCharacter:
      return moveSelectionUp(false, alot, extending);
    case kHomeCharacter:
      scrollHome();
      return true;
    case kEndCharacter:
      scrollEnd();
      return true;
    case 0x7F:
    case 0x08:
    case kDeleteForwardCharacter:
      if (canDeleteSelection()) {
        deleteSelection();
        return true;
      }
      break;
    default:
      break;
  }
  if (canTypeAhead()) {
    mTypeAhead.CheckModifiers(static_cast<UInt32>(flags));
    if (mTypeAhead.AddCharacterIgnoringModifiers(c)) {
      const std::vector<ViewListItem*> rows = visibleSubviews();
      const qsizetype best = mTypeAhead.BestMatch(static_cast<qsizetype>(rows.size()),
                                                  [&](qsizetype i) { return rows[i]->typeAheadString(); });
      if (best >= 0) setSingleSelectedView(rows[best]);
      return true;
    }
  }
  return false;
}

void ViewList::keyPressEvent(QKeyEvent* inEvent) {
  if (HandleKeyDown(*inEvent))
    inEvent->accept();
  else
    QWidget::keyPressEvent(inEvent);
}

bool ViewList::canTypeAhead() { return !mDelegate || mDelegate->ViewListCanTypeSelect(this); }

bool ViewList::canDeleteSelection() {
  if (countOfSelectedViews() == 0 || !mDelegate) return false;
  return mDelegate->ViewListCanDeleteSelection(this).value_or(false);
}

void ViewList::deleteSelection() {
  if (canDeleteSelection()) mDelegate->ViewListDeleteSelection(this);
}

bool ViewList::canCopySelection() {
  if (countOfSelectedViews() == 0 || !mDelegate) return false;
  return mDelegate->ViewListCanCopySelection(this).value_or(false);
}

void ViewList::copy() {
  if (!canCopySelection()) return;
  if (std::unique_ptr<QMimeData> data = selectionForPasteboard(ViewListPasteboard::General))
    QGuiApplication::clipboard()->setMimeData(data.release());
}

bool ViewList::canCutSelection() { return canCopySelection() && canDeleteSelection(); }

void ViewList::cut() {
  if (!canCutSelection()) return;
  copy();
  deleteSelection();
}

bool ViewList::canPasteSelection() { return mDelegate && mDelegate->ViewListCanPasteSelection(this).value_or(false); }

void ViewList::paste() {
  if (canPasteSelection()) mDelegate->ViewListPasteSelection(this);
}

bool ViewList::canSelectAll() const { return !visibleSubviews().empty(); }

void ViewList::selectAll() {
  if (canSelectAll()) setSelectedViews(visibleSubviews());
}

bool ViewList::canDuplicateSelection() {
  if (countOfSelectedViews() == 0 || !mDelegate) return false;
  return mDelegate->ViewListCanDuplicateSelection(this).value_or(false);
}

void ViewList::duplicate() {
  if (canDuplicateSelection()) mDelegate->ViewListDuplicateSelection(this);
}

std::unique_ptr<QMimeData> ViewList::selectionForPasteboard(ViewListPasteboard inPasteboard) {
  if (countOfSelectedViews() == 0 || !mDelegate) return nullptr;
  return mDelegate->ViewListSelectionForPasteboard(this, inPasteboard);
}
