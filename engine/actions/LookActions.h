#pragma once
// Opacity, colour and visibility over time.
#include <cstdint>

#include "engine/actions/CapturingAction.h"
#include "engine/core/Math.h"

namespace eng {

// From the opacity at start to the given one.
class FadeTo : public CapturingAction {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  bool init(float duration, uint8_t opacity);
  FadeTo* clone() const override;
  FadeTo* reverse() const override { return nullptr; }

 protected:
  void begin() override;
  void apply(float t) override;
  uint8_t from_ = 255;
  uint8_t to_ = 255;
};

// To opacity 255 from what the node has at the first step (set it to 0 first).
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  FadeIn* clone() const override;
  FadeTo* reverse() const override;
};

// To opacity 0.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  FadeOut* clone() const override;
  FadeTo* reverse() const override;
};

class TintTo : public CapturingAction {
 public:
  static TintTo* create(float duration, const Color3B& color);
  static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) { return create(duration, Color3B(r, g, b)); }
  bool init(float duration, const Color3B& color);
  TintTo* clone() const override;
  TintTo* reverse() const override { return nullptr; }

 protected:
  void begin() override;
  void apply(float t) override;

 private:
  Color3B from_, to_;
};

// Adds signed deltas to the colour at start (clamped to 0..255).
class TintBy : public CapturingAction {
 public:
  static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);
  bool init(float duration, int16_t dr, int16_t dg, int16_t db);
  TintBy* clone() const override;
  TintBy* reverse() const override;

 protected:
  void begin() override;
  void apply(float t) override;

 private:
  int16_t dr_ = 0, dg_ = 0, db_ = 0;
  Color3B from_;
};

// Hides and shows the node `times` times over the duration (each blink starts
// hidden). Stopping it, early or at the end, restores the visibility the node
// had at start.
class Blink : public CapturingAction {
 public:
  static Blink* create(float duration, int times);
  bool init(float duration, int times);
  void stop() override;
  Blink* clone() const override;
  Blink* reverse() const override { return clone(); }

 protected:
  void begin() override;
  void apply(float t) override;

 private:
  int times_ = 1;
  bool originalVisible_ = true;
};

}  // namespace eng
