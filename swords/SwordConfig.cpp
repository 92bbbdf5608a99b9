/*
 * Gives the sword tuning values their starting numbers; they are plain mutable globals, so code
 * that includes the header can change them while the game runs.
 */
#include "swords/SwordConfig.h"

float config_normalSwords_maxSpeed = 200;
float config_normalSwords_angularDamping = 20;
float config_normalSwords_mass = -20;
// Together with the height below, this also sizes a sword light's body: 20 x 2.
float config_normalSwords_width = 20;
float config_normalSwords_height = 2;

float config_heavySwords_maxSpeed = 180;
float config_heavySwords_angularDamping = 5;
float config_heavySwords_mass = -20;
float config_heavySwords_width = 70;
float config_heavySwords_height = 12;

float config_lightSwords_maxSpeed = 350;
float config_lightSwords_angularDamping = 5;
float config_lightSwords_driveForce = 10;
float config_lightSwords_shootGap = 0.3f;
float config_lightSwords_shootTime = 1.2f;

float config_godHeavy_maxSpeed = 350;
float config_godHeavy_driveForce = 10000;
