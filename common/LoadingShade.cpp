/*
 * Fades one black layer in or out by running action sequences on it. init() must have made the
 * layer before either fade is called. Both fades first stop the layer's running actions, so a new
 * request replaces an unfinished one, whose callback then does not run.
 */
#include "common/LoadingShade.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"

bool LoadingShade::init() {
  m_pLayer = eng::LayerColor::create(eng::Color4B(0, 0, 0, 255), 1280, 720);
  m_pLayer->setVisible(false);
  addChild(m_pLayer);
  return true;
}

void LoadingShade::fadeoutShade(float duration) {
  m_pLayer->stopAllActions();
  m_pLayer->setVisible(true);
  m_pLayer->setOpacity(255);
  m_pLayer->runAction(eng::Sequence::create({eng::FadeOut::create(duration), eng::Hide::create()}));
}

// The callback comes after delay + duration + hold: 0.5, 1 and 0.2 make 1.7 seconds. The sequence
// leaves the layer opaque; fadeoutShade() clears it.
void LoadingShade::fadeinShadeAndCallBack(float duration, std::function<void()> callback, float hold, float delay) {
  eng::LayerColor* layer = m_pLayer;
  layer->stopAllActions();
  layer->setVisible(true);
  layer->setOpacity(0);
  layer->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::FadeIn::create(duration),
                                          eng::CallFunc::create([layer] { layer->setOpacity(255); }),
                                          eng::DelayTime::create(hold),
                                          eng::CallFunc::create([cb = std::move(callback)] {
                                            if (cb) cb();
                                          })}));
}
