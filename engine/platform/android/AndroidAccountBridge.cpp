// The account bridge of the Android library: static methods of the host
// activity, called over JNI. Compiled only with -DVELMORA_ANDROID=ON (see
// docs/android.md); the host activity is SDL's activity subclassed by ours.
#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

#include <deque>
#include <mutex>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/AccountBridge.h"

namespace {

// Looks a static method of the host activity class up by name and signature.
// False (nothing called) when the activity or the method is not there.
struct HostMethod {
  JNIEnv* env = nullptr;
  jclass cls = nullptr;
  jmethodID id = nullptr;

  HostMethod(const char* name, const char* signature) {
    env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    jobject activity = env ? static_cast<jobject>(SDL_AndroidGetActivity()) : nullptr;
    if (!activity) return;
    cls = env->GetObjectClass(activity);
    env->DeleteLocalRef(activity);
    if (cls) id = env->GetStaticMethodID(cls, name, signature);
    if (env->ExceptionCheck()) {
      env->ExceptionClear();  // a missing method throws NoSuchMethodError
      id = nullptr;
    }
    if (!id) eng::logWarn("account: the host activity has no %s %s", name, signature);
  }
  ~HostMethod() {
    if (env && cls) env->DeleteLocalRef(cls);
  }
  bool found() const { return id != nullptr; }
  bool callVoid() {
    if (!found()) return false;
    env->CallStaticVoidMethod(cls, id);
    if (env->ExceptionCheck()) env->ExceptionClear();
    return true;
  }
  bool callBool() {
    if (!found()) return false;
    const jboolean r = env->CallStaticBooleanMethod(cls, id);
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
      return false;
    }
    return r == JNI_TRUE;
  }
};

// The host's answers arrive on the Java UI thread; the game reads them on its
// own thread in pollHostCalls.
std::mutex g_mutex;
std::deque<std::pair<bool, std::string>> g_calls;  // (login success, id); false: restart

void queueHostCall(bool loginSuccess, JNIEnv* env, jstring id) {
  std::string text;
  if (id) {
    const char* chars = env->GetStringUTFChars(id, nullptr);
    if (chars) text = chars;
    env->ReleaseStringUTFChars(id, chars);
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  g_calls.emplace_back(loginSuccess, std::move(text));
}

}  // namespace

// The bridge functions, by the names and signatures the host provides.
void SetIsFirstLogin() { HostMethod("DoSetIsFirstLogin", "()V").callVoid(); }
void AndroidLarkLogin() { HostMethod("DoLarkLogin", "()V").callVoid(); }
void AndroidTernLogin() { HostMethod("DOTernLogin", "()V").callVoid(); }
bool AndroidAutoLogin() { return HostMethod("DOAutoLogin", "()Z").callBool(); }
void AndroidLogout() { HostMethod("DOLogout", "()V").callVoid(); }

namespace {

class AndroidAccountBridge : public eng::AccountBridge {
 public:
  bool hasAccountService() const override { return true; }
  bool showsFirstLoginWarning() const override { return true; }
  bool setIsFirstLogin() override { return HostMethod("DoSetIsFirstLogin", "()V").callVoid(); }
  bool larkLogin() override { return HostMethod("DoLarkLogin", "()V").callVoid(); }
  bool ternLogin() override { return HostMethod("DOTernLogin", "()V").callVoid(); }
  bool autoLogin() override { return AndroidAutoLogin(); }
  bool logout() override { return HostMethod("DOLogout", "()V").callVoid(); }
  void pollHostCalls() override {
    std::deque<std::pair<bool, std::string>> calls;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      calls.swap(g_calls);
    }
    for (auto& [login, id] : calls) login ? notifyLoginSuccess(id) : notifyRestart(id);
  }
};

}  // namespace

std::unique_ptr<eng::AccountBridge> eng::makeHostAccountBridge() { return std::make_unique<AndroidAccountBridge>(); }

// What the host activity calls when a service login succeeded and when the
// account changed: `static native void nativeLoginSuccess(String id)` and
// `static native void nativeRestartGame(String id)` in its class.
extern "C" JNIEXPORT void JNICALL Java_com_velmora_game_VelmoraActivity_nativeLoginSuccess(JNIEnv* env, jclass,
                                                                                          jstring id) {
  queueHostCall(true, env, id);
}

extern "C" JNIEXPORT void JNICALL Java_com_velmora_game_VelmoraActivity_nativeRestartGame(JNIEnv* env, jclass,
                                                                                         jstring id) {
  queueHostCall(false, env, id);
}
