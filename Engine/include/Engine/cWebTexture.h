// Engine::cWebTexture: a texture whose image is downloaded from an http or
// https address through the image loader.
//
// The image arrives later (or never, while no image loader exists); when
// bytes that form an image arrive the device texture is built and the loaded
// signal is emitted. `isArrived` tells whether a download attempt has ended,
// with or without an image. Listeners connect to the loaded signal and must
// disconnect before they are destroyed; they may disconnect while notified.
#pragma once

#include <string>

#include "Engine/Signals.h"
#include "Engine/cImageLoader.h"
#include "Engine/cTexture.h"

namespace Engine {

class cWebTexture : public cTexture {
 public:
  explicit cWebTexture(const std::string& url);
  // Shows the given device texture (one reference taken over) until an image arrives.
  cWebTexture(const std::string& url, pf::gfx::Texture* texture);
  ~cWebTexture() override;

  // Forgets that the image arrived and frees the device texture.
  void unload() override;
  // Asks for the image again (when an image loader exists).
  void load() override;

  // Replaces address and shown texture and asks for the new address.
  void setUrl(const std::string& url, pf::gfx::Texture* texture);
  const std::string& getUrl() const { return m_url; }
  bool isArrived() const { return m_arrived; }

  template <class T>
  void connectLoaded(T* listener, void (T::*method)(cWebTexture*, int), int value = 0) {
    m_loaded.connect(listener, method, value);
  }
  template <class T>
  void disconnectLoaded(T* listener, void (T::*method)(cWebTexture*, int), int value = 0) {
    m_loaded.disconnect(listener, method, value);
  }
  std::size_t getListenerCount() const { return m_loaded.getSlotCount(); }

  // The image loader's callback for this texture's requests.
  static void onImageData(const cImageLoader::ByteRange* data, void* webTexture);

 private:
  void request();
  void notifyListeners() { m_loaded.emit(this); }

  cSignal<cWebTexture*> m_loaded;
  std::string m_url;
  bool m_arrived = false;
};

}  // namespace Engine
