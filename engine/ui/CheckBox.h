#pragma once
// A check box: a background look with a mark look drawn over it while
// selected. A tap that ends on it toggles the selection and tells the
// selection listener; setSelected() does not.
#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace eng::ui {

class CheckBox : public Widget {
 public:
  enum class EventType { SELECTED, UNSELECTED };
  using SelectionCallback = std::function<void(Ref* sender, EventType type)>;

  static CheckBox* create();
  static CheckBox* create(const std::string& background, const std::string& cross);
  bool init() override;

  void setBackgroundLook(Node* look);
  void setCrossLook(Node* look) { cross_ = look; }
  void setSelected(bool s) { selected_ = s; }
  bool isSelected() const { return selected_; }
  void addEventListener(SelectionCallback cb) { selection_ = std::move(cb); }

  void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
            const Color3B& displayedColor) override;

 protected:
  void onClicked() override;

 private:
  RefPtr<Node> background_, cross_;
  bool selected_ = false;
  SelectionCallback selection_;
};

}  // namespace eng::ui
