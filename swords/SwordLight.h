#pragma once
// A homing sword light released by a sword rune. Its flight comes with the
// sword-light work; the contact router only reads whether it lives and how
// hard it hits.
#include "engine/scene/Node.h"

class SwordLight : public eng::Node {
 public:
  virtual bool getAlive() const { return m_bAlive; }
  virtual void setAlive(bool v) { m_bAlive = v; }
  virtual int getATK() const { return m_iATK; }
  virtual void setATK(int v) { m_iATK = v; }

 protected:
  bool m_bAlive = true;
  int m_iATK = 30;
};
