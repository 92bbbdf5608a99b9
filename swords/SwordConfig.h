#pragma once
// Sword tuning values. Swords read them each time one is created, so a
// change takes effect with the next sword.

extern float config_normalSwords_maxSpeed;        // 200: light sword, sword substitute
extern float config_normalSwords_angularDamping;  // 20
extern float config_normalSwords_mass;            // -20: light and advanced light swords
extern float config_normalSwords_width;           // 20: light and advanced light swords, sword light
extern float config_normalSwords_height;          // 2

extern float config_heavySwords_maxSpeed;        // 180
extern float config_heavySwords_angularDamping;  // 5
extern float config_heavySwords_mass;            // -20
extern float config_heavySwords_width;           // 70
extern float config_heavySwords_height;          // 12

extern float config_lightSwords_maxSpeed;        // 350: advanced light sword
extern float config_lightSwords_angularDamping;  // 5
extern float config_lightSwords_driveForce;      // 10
extern float config_lightSwords_shootGap;        // 0.3 s
extern float config_lightSwords_shootTime;       // 1.2 s

extern float config_godHeavy_maxSpeed;    // 350: spinning heavy god
extern float config_godHeavy_driveForce;  // 10000
