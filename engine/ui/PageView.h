#pragma once
// A minimal horizontal page view: pages side by side, one page wide each; a
// swipe of more than a quarter of the width turns to the next or previous
// page (at once, no scrolling animation). It does not clip.
#include <functional>
#include <vector>

#include "engine/ui/Layout.h"

namespace eng::ui {

class PageView : public Layout {
 public:
  enum class EventType { TURNING };
  using PageCallback = std::function<void(Ref* sender, EventType type)>;

  static PageView* create();
  bool init() override;

  void addPage(Widget* page);
  void removePageAtIndex(size_t index);
  std::vector<Widget*> getPages() const;
  size_t getCurrentPageIndex() const { return current_; }
  void setCurrentPageIndex(size_t index);
  void addEventListener(PageCallback cb) { pageListener_ = std::move(cb); }

 private:
  void layoutPages();
  void onTouch(TouchEventType type);
  std::vector<RefPtr<Widget>> pages_;
  size_t current_ = 0;
  PageCallback pageListener_;
};

}  // namespace eng::ui
