/*
 * Keeps the pages as children and in an ordered list, and turns them by moving them all: page i
 * sits (i - current) widths from the origin. Adding, removing and selecting end in layoutPages,
 * and a swipe reaches it through onTouch and setCurrentPageIndex. The current index stays below
 * the page count, or is 0 when there are no pages.
 */
#include "engine/ui/PageView.h"

#include <algorithm>

namespace eng::ui {

PageView* PageView::create() { return createAndInit<PageView>(); }

bool PageView::init() {
  if (!Layout::init()) return false;
  setTouchEnabled(true);
  setSwallowTouches(true);
  // This takes the widget's only touch-event slot; another addTouchEventListener call on the page
  // view replaces it and ends swiping.
  addTouchEventListener([this](Ref*, TouchEventType type) { onTouch(type); });
  return true;
}

void PageView::addPage(Widget* page) {
  if (!page || page->getParent()) return;
  addChild(page);
  pages_.push_back(page);
  layoutPages();
}

void PageView::removePageAtIndex(size_t index) {
  if (index >= pages_.size()) return;
  RefPtr<Widget> page = pages_[index];
  pages_.erase(pages_.begin() + ptrdiff_t(index));
  removeChild(page.get());
  current_ = pages_.empty() ? 0 : std::min(current_, pages_.size() - 1);
  layoutPages();
}

std::vector<Widget*> PageView::getPages() const {
  std::vector<Widget*> out;
  for (const auto& p : pages_) out.push_back(p.get());
  return out;
}

void PageView::setCurrentPageIndex(size_t index) {
  if (pages_.empty()) return;
  index = std::min(index, pages_.size() - 1);
  const bool turned = index != current_;
  current_ = index;
  layoutPages();
  if (turned && pageListener_) {
    // The listener may release this view or replace pageListener_, so a reference and a copy are
    // held during the call.
    RefPtr<PageView> keep(this);
    auto cb = pageListener_;
    cb(this, EventType::TURNING);
  }
}

void PageView::layoutPages() {
  for (size_t i = 0; i < pages_.size(); ++i) {
    Widget* p = pages_[i].get();
    p->setAnchorPoint({0, 0});
    // Both indices become floats before the subtraction because size_t would wrap for pages before
    // the current one. With current 1 and width 300, pages 0, 1 and 2 go to -300, 0 and 300.
    p->setPosition((float(i) - float(current_)) * contentSize_.width, 0);
  }
}

void PageView::onTouch(TouchEventType type) {
  // CANCELED counts too, because a swipe may well end outside the view.
  if (type != TouchEventType::ENDED && type != TouchEventType::CANCELED) return;
  const float dx = getTouchEndPosition().x - getTouchBeganPosition().x;
  const float threshold = contentSize_.width / 4;
  if (dx < -threshold && current_ + 1 < pages_.size()) setCurrentPageIndex(current_ + 1);
  else if (dx > threshold && current_ > 0) setCurrentPageIndex(current_ - 1);
}

}  // namespace eng::ui
