#pragma once
// A full-screen layer that receives raw multi-touch batches and hands them on
// as (id, point, offset) records to its listener.
#include <utility>
#include <vector>

#include "engine/director/Touch.h"
#include "engine/scene/Scene.h"

// One touch as the battle layer sees it: for a touch that begins or ends its
// current location; for a moving touch the location where it began plus the
// offset from there.
struct moveVec2 {
  int id = 0;
  eng::Vec2 point;
  eng::Vec2 offset;
};

class MainScreenTouchListener {
 public:
  virtual ~MainScreenTouchListener() = default;
  virtual void onTouchesBegan(const std::vector<moveVec2>& touches) = 0;
  virtual void onTouchesMoved(const std::vector<moveVec2>& touches) = 0;
  virtual void onTouchesEnded(const std::vector<moveVec2>& touches) = 0;
};

class MainScreenTouchLayer : public eng::Layer {
 public:
  static MainScreenTouchLayer* create() { return eng::createAndInit<MainScreenTouchLayer>(); }
  bool init() override;
  void setTouchListener(MainScreenTouchListener* listener) { m_pListener = listener; }

  // The three phases of a batch (cancelled touches count as ended). Points
  // are kept on the visible screen; one that is not finite counts as its centre.
  void touchesBegan(const std::vector<eng::Touch*>& touches);
  void touchesMoved(const std::vector<eng::Touch*>& touches);
  void touchesEnded(const std::vector<eng::Touch*>& touches);
  size_t getTouchCount() const { return m_startPoints.size(); }

 private:
  // The start of each finger down, by touch id (a finger or two: a list,
  // kept with the records for its memory, so that touching takes none).
  std::vector<std::pair<int, eng::Vec2>> m_startPoints;
  std::vector<moveVec2> m_beganRecords, m_movedRecords, m_endedRecords;
  std::vector<std::pair<int, eng::Vec2>>::iterator findStart(int id);
  MainScreenTouchListener* m_pListener = nullptr;  // not owned
};
