#pragma once
// A boss part that summons: it charges one round ("charge1", then
// "charge2" looping) and the next round sends a summoning soul from its
// charge effect to a spot between ten columns right of the hero and ten
// columns before the right edge; the soul's arrival makes the monster appear
// ("summonCreateEnemy", the world layer and the enemy manager). A boss stops
// it summoning while the field is full (`stopSummon`).
#include <string>
#include <vector>

#include "enemies/ModelBase.h"

struct SummonModelDef {
  std::string timelineFile;           // runs on the part's node
  std::vector<std::string> bodyPath;  // node names from the part's node to its boxes
  std::vector<EnemyKind> types;       // what it may summon, drawn evenly
  int hp = 100;
};

class SummonModel : public ModelBase {
 public:
  enum State : int { e_standing = 0, e_charging = 1, e_hurt = 2, e_summoning = 3, e_dead = 4, e_initial = 5 };
  static constexpr int kColumnsOff = 10;  // from the hero's column and from the right edge
  static constexpr int kSoulZ = 200;

  static SummonModel* create(eng::Node* modelNode, const eng::Vec2& heroPos, const SummonModelDef& def);

  void doAction() override;
  void attackHero() override;
  bool isCharge() const override { return m_iState == e_charging; }
  void forceStand() override { stand(); }
  void die() override;

  void chooseAction();
  void charge();
  void stand();
  // One summoning soul (and its trail) to a spot fit for a monster of a
  // random type; none when no spot is free. True when one was sent.
  bool summonRandomEnemy();
  // The spot a monster of `type` is summoned to; false when none is free.
  bool summonTarget(EnemyKind type, eng::Vec2& out) const;
  void stopSummon(bool stop) { m_bStopSummon = stop; }
  void setHurtSound(int hurt);

  int getState() const { return m_iState; }
  bool getStopSummon() const { return m_bStopSummon; }
  int getFirstColumn() const { return m_iFirstColumn; }
  int getLastColumn() const { return m_iLastColumn; }
  const std::vector<EnemyKind>& getTypes() const { return m_types; }

 protected:
  void interrupt() override;

 private:
  bool initSummon(eng::Node* modelNode, const eng::Vec2& heroPos, const SummonModelDef& def);

  int m_iFirstColumn = 0;
  int m_iLastColumn = 0;
  bool m_bStopSummon = false;
  std::vector<EnemyKind> m_types;
  int m_iState = e_initial;
};
