// The world layer's backgrounds: which one a level shows comes from the area
// table (common/Areas.h); this file loads it, fades its emitters, moves its
// "near" layer in front of the field, flashes the tower top's lightning and
// copies the bottom strip above the background.
#include <string>

#include "battle/MainScreenPictures.h"
#include "common/Areas.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

namespace {

eng::Vec2 windowCentre() {
  eng::Size s = eng::Director::instance().getWinSize();
  return {s.width / 2, s.height / 2};
}

// The node at "a/b/c" under root, or null.
eng::Node* childAtPath(eng::Node* root, const std::string& path) {
  eng::Node* n = root;
  size_t from = 0;
  while (n && from <= path.size()) {
    const size_t slash = path.find('/', from);
    const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    n = n->getChildByName(name);
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return n;
}

// Emitters of the background start transparent and fade in and out over
// each particle's life, so they do not pop in at the edges.
void fadeParticles(eng::Node* root, const AreaBackgroundDef& bg) {
  for (const char* path : bg.fadingParticles) {
    if (auto* ps = dynamic_cast<eng::ParticleSystem*>(childAtPath(root, path))) {
      eng::Color4F c = ps->getStartColor();
      c.a = 0;
      ps->setStartColor(c);
      ps->setStartAlphaGradient(true);
    }
  }
}

}  // namespace

void MainScreenPictures::loadBG(LevelKind area, int level, bool withStrip) {
  if (m_pBackgroundHolder) {
    m_pBackgroundHolder->removeAllChildren();
  } else {
    m_pBackgroundHolder = eng::Node::create();
    m_pBackgroundHolder->setName("backgroundHolder");
    m_pBattlefieldRoot->addChild(m_pBackgroundHolder, 0);
  }
  m_pBackgroundNode = nullptr;
  m_pLightningTimeline = nullptr;
  m_pLightningNode = nullptr;

  const AreaBackgroundDef& bg = areaBackground(area, level);
  if (bg.lightningFile) {
    eng::Node* light = eng::StudioLoader::createNode(bg.lightningFile);
    light->setPosition(windowCentre());
    m_pBackgroundHolder->addChild(light);
    if (eng::Node* lightning = light->getChildByName("lightingBG")) {
      m_pLightningTimeline = eng::StudioLoader::createTimeline(bg.lightningTimeline);
      if (m_pLightningTimeline) lightning->runAction(m_pLightningTimeline);
      m_pLightningNode = lightning;
      lightningLoop();
    }
    m_pBackgroundNode = light->getChildByName("frontBG");
  }
  if (!m_pBackgroundNode) {
    m_pBackgroundNode = eng::StudioLoader::createNode(bg.file);
    m_pBackgroundNode->setPosition(windowCentre());
    m_pBackgroundHolder->addChild(m_pBackgroundNode, 0);
  }

  if (eng::Timeline* tl = eng::StudioLoader::createTimeline(bg.file)) {
    m_pBackgroundNode->runAction(tl);
    if (level == m_iLevelCount && tl->isAnimationInfoExists("bossAction")) tl->play("bossAction", true);
    else tl->play("action", true);
  }
  fadeParticles(m_pBackgroundNode, bg);

  if (eng::Node* near = m_pBackgroundNode->getChildByName("near")) {
    if (m_pNearHolder) m_pNearHolder->removeFromParent();
    m_pNearHolder = eng::Node::create();
    m_pNearHolder->setName("nearHolder");
    m_pBattlefieldRoot->addChild(m_pNearHolder, 100);
    eng::RefPtr<eng::Node> keep(near);
    const eng::Vec2 world = near->getWorldPosition();
    near->removeFromParentAndCleanup(false);
    near->setPosition(m_pNearHolder->convertToNodeSpace(world));
    m_pNearHolder->addChild(near);
  }

  if (m_pBackgroundStrip) {
    m_pBackgroundStrip->removeFromParent();
    m_pBackgroundStrip = nullptr;
  }
  if (withStrip && areaDef(area).backgroundStrip) {
    m_pBackgroundStrip = grubScreenRegionArea(eng::Vec2(0, 0), eng::Size(1280, 128));
    if (m_pBackgroundStrip) m_pBattlefieldRoot->addChild(m_pBackgroundStrip, 41);
  }
}

// Thunder, a flash of the lightning timeline, then 2 to 8 s of calm, again.
void MainScreenPictures::lightningLoop() {
  if (!m_pLightningNode) return;
  m_thunderSound.Play();
  if (m_pLightningTimeline) m_pLightningTimeline->play("lighting", false);
  m_pLightningNode->runAction(eng::Sequence::create(
      {eng::DelayTime::create(2 + eng::Random::rand01() * 6), eng::CallFunc::create([this] { lightningLoop(); })}));
}

eng::Node* MainScreenPictures::grubScreenRegionArea(const eng::Vec2& origin, const eng::Size& size) {
  return grubScreenRegionAreaOnce(m_pBackgroundHolder, origin, size);
}

eng::Node* MainScreenPictures::grubScreenRegionAreaOnce(eng::Node* node, const eng::Vec2& origin,
                                                        const eng::Size& size) {
  return renderStrip(node, origin, size);
}

// The bottom strip of the background drawn once more above it (below the
// map), so that the ground line reads in front of the background's far layers.
eng::Node* MainScreenPictures::renderStrip(eng::Node* node, const eng::Vec2& origin, const eng::Size& size) {
  if (!node) return nullptr;
  const int w = int(origin.x + size.width), h = int(origin.y + size.height);
  eng::RefPtr<eng::RenderTexture> rt(eng::RenderTexture::create(w, h));
  if (!rt || !rt->getTexture()) return nullptr;
  rt->beginWithClear(0, 0, 0, 0);
  rt->renderNode(node);
  rt->end();
  auto* strip = eng::Sprite::createWithTexture(rt->getTexture(), eng::Rect(0, 0, size.width, size.height));
  if (!strip) return nullptr;
  strip->setFlippedY(true);
  strip->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
  strip->setName("backgroundStrip");
  return strip;
}

// Every area's backgrounds, and the maps of the areas whose levels are made.
ASSET_CONTRACT(worldLayerBackgrounds) {
  using eng::NodeKind;
  for (const AreaDef& area : allAreas()) {
    for (size_t i = 0; i < area.backgrounds.size(); ++i) {
      const AreaBackgroundDef& bg = area.backgrounds[i];
      auto& f = c.file(bg.file).animation("action");
      for (const char* p : bg.fadingParticles) f.node(p, NodeKind::PARTICLE);
      if (i + 1 == area.backgrounds.size() && area.reloadBackgroundAtBoss) f.animation("bossAction");
      if (bg.lightningFile) {
        c.file(bg.lightningFile).node("frontBG").node("lightingBG");
        c.file(bg.lightningTimeline).animation("lighting").timelineFor(bg.lightningFile, "lightingBG");
        f.timelineFor(bg.lightningFile, "frontBG");
      }
    }
    if (!area.mapsAuthored) continue;
    for (int level = 1; level <= area.levelCount; ++level) c.file(areaMapFile(area.kind, level));
  }
}
