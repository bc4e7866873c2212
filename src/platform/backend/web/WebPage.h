// What the browser's main asks of the page: its saves folder in IndexedDB, its size, safe area
// and URL, the news it waits for, and the main loop handed to the browser (one frame per
// animation frame). The page calls back the game's exported entry points by name.
// The folder is the browser's port: the page (this header), TaskThread and the EventLog's writer
// on the main loop, HttpFetcher through the browser, reachability (navigator.onLine),
// backtraces (the JavaScript stack) and haptics (navigator.vibrate). It lacks threads of its
// own, an offscreen surface (headless runs and screenshots are the desktop's), an HTTP connect
// time-out and vibration strength.
#pragma once

#include "platform/core/PreferenceStore.h"

#include <memory>
#include <string>

namespace platform::web {

// The folder the saves live in, loaded from IndexedDB before the game starts.
constexpr const char* DATA_DIR = "/data";

// One tab plays on the saves: a second one would write over the first one's counters and
// progress. It says so on the page and starts nothing. Otherwise the saves are read from
// IndexedDB and then the page calls the exported `RagdollWebStart`.
void StartWhenSavesAreLoaded();

// Writes the saves folder back to IndexedDB; a request while one runs is folded into one more
// run after it. When a write-back completes the page's <body data-saves-synced> counts it.
void SyncSaves();

// `inner`, written back to IndexedDB after each successful save.
std::unique_ptr<PreferenceStore> SyncedPreferenceStore(std::unique_ptr<PreferenceStore> inner);

// The page's inner size in CSS pixels.
int PageWidth();
int PageHeight();
// The page's safe area (CSS env() insets) onto the screen, in drawable pixels.
void UpdateSafeArea();
// The page URL's ?quality= value; empty when absent.
std::string QualityParam();
// `pagehide` calls the exported `RagdollWebPageHide`.
void ListenForPageHide();

// The page learns of the game's first frame (its loading screen takes over from the page's) and
// of the first frame that draws a level.
void TellFirstFrame();
void TellLevelShown();

// The window's own hide or show event, for the next frame to deliver.
void PostWindowShown(bool shown);

void RunMainLoop(void (*frame)());
void StopMainLoop();

} // namespace platform::web
