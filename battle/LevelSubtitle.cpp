/*
 * Plays a queue of GBK lines over a black cover. showLine starts a timer for the front line,
 * setWords uncovers it bit by bit, and waitForClick stops the timer and shows the tap hint. A tap
 * either completes the line being typed or drops it and moves on. When the queue is empty, finish
 * runs once: a start subtitle shows the level name and fades the cover, an end subtitle posts its
 * notification. The running "setWords" timer and the visible hint are what tell typing from
 * waiting.
 */
#include "battle/LevelSubtitle.h"

#include <algorithm>

#include "app/GlobalOperationsManager.h"
#include "common/G_CodeConverter.h"
#include "common/GameNotifications.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/ui/Text.h"

// The same file and node names are used by showLine and waitForClick, so a rename has to be made
// in both places.
ASSET_CONTRACT(levelSubtitle) {
  c.file("UI/MissionText.csb")
      .node("body/Text", eng::NodeKind::TEXT)
      .node("body/missionBG")
      .node("body/exBG");
  c.file("player/help/levelClickTips.csb");
}

namespace {
constexpr const char* kMissionText = "UI/MissionText.csb";
constexpr const char* kClickTips = "player/help/levelClickTips.csb";

// The bars of "新的区域|熔炎|开启" mark the highlighted words; the widget has
// one colour, so they are left out of what it shows.
std::string forDisplay(const std::string& gbk) {
  // Convert first, then erase. In GBK the second byte of a character can have the value of '|',
  // and erasing it there would break the character; in UTF-8 that byte value can only be a real
  // bar.
  std::string utf8 = G_CodeConverter::getInstance()->GBKString2UTF8(gbk);
  utf8.erase(std::remove(utf8.begin(), utf8.end(), '|'), utf8.end());
  return utf8;
}

// Takes 1.5 seconds in all. The text and its background each get their own new sequence.
eng::FiniteTimeAction* fadeInWaitOut() {
  return eng::Sequence::create({eng::FadeIn::create(0.5f), eng::DelayTime::create(0.5f), eng::FadeOut::create(0.5f)});
}

void post(const char* name) { eng::NotificationCenter::instance().postNotification(name); }
}  // namespace

LevelSubtitle* LevelSubtitle::create(const std::vector<ExplainInfo>& lines, const std::string& name, bool isStart,
                                     bool immediate) {
  return eng::createAndInit<LevelSubtitle>(lines, name, isStart, immediate);
}

bool LevelSubtitle::init(const std::vector<ExplainInfo>& lines, const std::string& name, bool isStart,
                         bool immediate) {
  if (!Node::init()) return false;
  m_lines.assign(lines.begin(), lines.end());
  m_sLevelName = name;
  m_bIsStart = isStart;
  const eng::Size win = eng::Director::instance().getWinSize();
  m_pCover = eng::LayerColor::create(eng::Color4B(0, 0, 0, 255), win.width, win.height);
  addChild(m_pCover);
  if (isStart) {
    // The cover is already opaque, so the first line can start at once. With no lines this leads
    // straight to the level name.
    showLine();
  } else if (immediate) {
    // Put off by a moment because, with no lines, showLine posts levelOverComp; called directly,
    // it would do so inside create, before the caller holds the subtitle.
    scheduleOnce([this](float) { showLine(); }, 0.01f, "showLine");
  } else {
    // The battlefield darkens for two seconds before the first line appears.
    m_pCover->setOpacity(0);
    m_pCover->runAction(
        eng::Sequence::create({eng::FadeIn::create(2.0f), eng::CallFunc::create([this] { showLine(); })}));
  }
  return true;
}

void LevelSubtitle::showLine() {
  if (m_pClickTip) m_pClickTip->setVisible(false);
  // The widget is built on the first call and reused for the later lines.
  if (!m_pMissionText) {
    m_pMissionText = eng::StudioLoader::createNode(kMissionText);
    const eng::Size win = eng::Director::instance().getWinSize();
    m_pMissionText->setPosition(win.width / 2, win.height / 2);
    // Multiplies the scale the widget already has instead of replacing it.
    if (GlobalOperationsManager::s_is21SceneRatio)
      m_pMissionText->setScaleX(m_pMissionText->getScaleX() * GlobalOperationsManager::s_fFixRatio);
    addChild(m_pMissionText);
    // Gives null if the node is absent or not a text, hence the checks on m_pText below.
    m_pText = dynamic_cast<eng::ui::Text*>(m_pMissionText->getChildByPath("body/Text"));
    m_pMissionBG = m_pMissionText->getChildByPath("body/missionBG");
    m_pExBG = m_pMissionText->getChildByPath("body/exBG");
  }
  // Tested only after the widget exists, because showLevelName writes into that same widget.
  if (m_lines.empty()) {
    finish();
    return;
  }
  const ExplainInfo& line = m_lines.front();
  if (m_pText) {
    m_pText->setTextColor(eng::Color4B(line.color.r, line.color.g, line.color.b, 255));
    m_pText->setString("");
    m_pText->setVisible(false);
  }
  if (m_pMissionBG) m_pMissionBG->setVisible(false);
  if (m_pExBG) m_pExBG->setVisible(false);
  m_iShownBytes = 0;
  schedule([this](float dt) { setWords(dt); }, kTypeInterval, "setWords");
}

// Start subtitles end with the level name, end subtitles with "levelOverComp".
void LevelSubtitle::finish() {
  // Lets the ending happen only once, whichever path gets here.
  if (m_bFinished) return;
  m_bFinished = true;
  if (m_bIsStart) showLevelName();
  else post(GameNotifications::levelOverComp);
}

void LevelSubtitle::showBytes(size_t bytes) {
  if (m_lines.empty()) return;
  const std::string& text = m_lines.front().text;
  // Works on the first bytes of the GBK text, not on characters; the limit allows a count beyond
  // the end.
  const std::string shown = forDisplay(text.substr(0, std::min(bytes, text.size())));
  if (m_pText) {
    m_pText->setString(shown);
    m_pText->setVisible(true);
  }
  if (m_pExBG) m_pExBG->setVisible(true);
  if (m_pMissionBG) m_pMissionBG->setVisible(false);
  if (bytes >= text.size()) eng::logInfo("subtitle: %s", shown.c_str());
}

void LevelSubtitle::setWords(float) {
  if (m_lines.empty()) {
    unschedule("setWords");
    return;
  }
  const size_t length = m_lines.front().text.size();
  // Two bytes, one GBK character, are added per tick. With 4 bytes, ticks show 2 and 4, and the
  // third tick finds 4 < 6 and starts waiting. With 5 bytes, the third tick finds 5 < 6, shows the
  // last byte and then waits.
  if (length < size_t(m_iShownBytes) + 2) {
    // A last single byte (an ASCII character among the GBK pairs) is shown too.
    if (size_t(m_iShownBytes) < length) showBytes(length);
    waitForClick();
    return;
  }
  m_iShownBytes += 2;
  showBytes(size_t(m_iShownBytes));
}

void LevelSubtitle::setAllWords() {
  if (m_lines.empty()) return;
  showBytes(m_lines.front().text.size());
  waitForClick();
}

void LevelSubtitle::waitForClick() {
  // The next line must start from zero, and the timer must stop or it would type this line again.
  m_iShownBytes = 0;
  unschedule("setWords");
  if (!m_pClickTip) {
    m_pClickTip = eng::StudioLoader::createNode(kClickTips);
    eng::Timeline* tl = eng::StudioLoader::createTimeline(kClickTips);
    m_pClickTip->runAction(tl);
    tl->gotoFrameAndPlay(0, true);
    const eng::Size vis = eng::Director::instance().getVisibleSize();
    m_pClickTip->setPosition(vis.width - 100, 100);
    addChild(m_pClickTip, 5);
  }
  m_pClickTip->setVisible(true);
}

void LevelSubtitle::click(const std::vector<eng::Touch*>&) {
  // A tap before any line is up, or after the last one, changes nothing.
  if (m_bFinished || m_lines.empty()) return;
  eng::RefPtr<LevelSubtitle> keep(this);  // the notifications below may remove this subtitle
  // A visible hint means the front line is complete; showLine hides it again for the next one.
  if (m_pClickTip && m_pClickTip->isVisible()) {
    m_pClickTip->setVisible(false);
    m_lines.pop_front();
    if (!m_lines.empty()) showLine();
    else finish();
  } else if (isTyping()) {
    setAllWords();
  }
}

void LevelSubtitle::showLevelName() {
  const std::string name = G_CodeConverter::getInstance()->GBKString2UTF8(m_sLevelName);
  eng::logInfo("subtitle: %s", name.c_str());
  if (m_pText) {
    m_pText->setTextColor(eng::Color4B(193, 203, 202, 255));
    m_pText->setString(name);
    m_pText->setVisible(true);
    m_pText->setOpacity(0);
    m_pText->runAction(fadeInWaitOut());
  }
  // The name has its own background, so the one used for story lines gives way to it.
  if (m_pExBG) m_pExBG->setVisible(false);
  if (m_pMissionBG) {
    m_pMissionBG->setVisible(true);
    m_pMissionBG->setOpacity(0);
    m_pMissionBG->runAction(fadeInWaitOut());
  }
  // The cover starts to fade at 1.2 seconds, while the name is still fading out until 1.5, and
  // levelStartComp follows at 2.2 seconds. The callbacks capture nothing, so they do not depend on
  // this subtitle.
  m_pCover->runAction(eng::Sequence::create({eng::DelayTime::create(1.2f),
                                             eng::CallFunc::create([] { post(GameNotifications::levelStartBeganFadeOut); }),
                                             eng::FadeOut::create(1.0f),
                                             eng::CallFunc::create([] { post(GameNotifications::levelStartComp); })}));
}
