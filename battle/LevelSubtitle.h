#pragma once
// The interlude at every level start and end: a black cover over the
// battlefield, story lines typed one character at a time (each waiting for a
// tap), and at a level start the level's name, after which the cover fades
// and the level becomes playable ("levelStartBeganFadeOut", "levelStartComp").
// A level-end subtitle ends with "levelOverComp".
//
// Texts are GBK, as the game keeps them; they become UTF-8 on the widget.
#include <deque>
#include <string>
#include <vector>

#include "engine/director/Touch.h"
#include "engine/scene/Scene.h"

namespace eng::ui {
class Text;
}

// One line: GBK text and its colour.
struct ExplainInfo {
  std::string text;
  eng::Color3B color;
};

class LevelSubtitle : public eng::Node {
 public:
  static LevelSubtitle* create(const std::vector<ExplainInfo>& lines, const std::string& name, bool isStart,
                               bool immediate);
  bool init(const std::vector<ExplainInfo>& lines, const std::string& name, bool isStart, bool immediate);

  void showLine();
  void setWords(float dt);
  void setAllWords();
  void waitForClick();
  void click(const std::vector<eng::Touch*>& touches);
  void showLevelName();

  // For tests and the trace.
  eng::ui::Text* getText() const { return m_pText; }
  eng::Node* getClickTip() const { return m_pClickTip; }
  eng::LayerColor* getCover() const { return m_pCover; }
  size_t getLineCount() const { return m_lines.size(); }
  int getShownBytes() const { return m_iShownBytes; }
  bool isTyping() const { return isScheduled("setWords"); }

  static constexpr float kTypeInterval = 0.2f;

 private:
  using eng::Node::init;
  // The first `bytes` of the front line on the widget.
  void showBytes(size_t bytes);
  void finish();

  eng::ui::Text* m_pText = nullptr;
  eng::Node* m_pMissionBG = nullptr;
  eng::Node* m_pExBG = nullptr;
  int m_iShownBytes = 0;
  bool m_bIsStart = true;
  eng::Node* m_pClickTip = nullptr;
  eng::LayerColor* m_pCover = nullptr;
  std::deque<ExplainInfo> m_lines;
  std::string m_sLevelName;
  eng::Node* m_pMissionText = nullptr;  // "UI/MissionText.csb", made by the first showLine
  bool m_bFinished = false;             // the level name or "levelOverComp" has come
};
