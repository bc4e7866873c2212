// What a port supplies: every interface the engine and its services leave to a platform, with
// the header that declares it and the backend folders that implement it today. A port starts
// here, adds its folders under backend/ (each one's main header says what it implements and what
// it lacks), picks them in CMakeLists.txt by RAGDOLL_PLATFORM, and picks its engine modules in
// src/app/Modules.cpp. Nothing includes this file; it is the list, kept beside the code it names.
//
// Backend folders: bullet curl gl headless linux openal posix sdl sqlite stb threads vorbis web
//
//   What                   Declared in (platform/...)          Desktop             Web
//   ---------------------  ----------------------------------  ------------------  ------------------
//   window / surface       render/GraphicsSurface.h            sdl (window),       sdl (the canvas);
//                            CreateSdlWindow, CreateEglOffscreen  headless (EGL)      no offscreen (web)
//   events, keys, fingers  core/Input.h, input/FingerInput.h   sdl (pumped by the window surface)
//   clipboard              core/Application.h                  sdl                 sdl
//                            Application::SetClipboardBackend
//   render device          render/RenderDevice.h               gl                  gl
//                            CreateGlDevice, WritePng            stb (PNG files)     stb
//   audio backend          audio/AudioBackend.h                openal              openal
//                            CreateAudioBackend
//   sound files            audio/OggFile.h                     stb (reading)       stb
//                                                                vorbis (the sound generator's writer)
//   pictures, fonts        ui/ImageFile.h, ui/FontFace.h       stb                 stb
//   noise                  math/Noise.h                        stb                 stb
//   physics                physics/PhysicsBackend.h            bullet              bullet
//                            CreatePhysicsBackend
//   preference store       core/PreferenceStore.h              sqlite              sqlite, on the
//                            CreateSqlitePreferenceStore                             page's IndexedDB
//                                                                                    folder (web)
//   files                  core/Os.h                           posix               posix
//                            WriteFileSynced, SyncFolder, SyncStream, ReadRegularFile, LockForLife,
//                            TypeName, IgnoreBrokenPipes
//   reachability           core/Os.h  os::DeviceHasNetwork     linux               web (navigator.onLine)
//   backtraces             core/Backtrace.h                    linux               web (JS stack)
//                            CurrentBacktrace, CurrentExceptionTypeName
//   task threads           sdk/local/TaskThread.h              threads             web (main loop)
//   event log writer       sdk/local/EventLog.h                threads             web (main loop)
//   event store            sdk/local/EventStore.h              sqlite              sqlite
//                            OpenSqliteEventStore
//   HTTP fetcher           sdk/local/HttpFetcher.h             curl                web (the browser's
//                            CreateCurlHttpFetcher                                   fetch)
//   haptics                kit/Haptics.h                       none: presets       web (vibrate)
//                            Haptics::SetBackend                 counted and logged
//   outside services (SDK) sdk/SdkBackend.h  CreateSdkBackend  sdk/local: the local stand-ins
//                            (analytics, attribution, crash reports, installations, messaging,
//                            remote configuration) and the test ad network behind sdk/Mediation.h;
//                            its ads are drawn by the test_ad_network_view module. A phone build
//                            replaces sdk/local with its vendors' bindings.
//   main loop, start-up    src/app/Startup.h                   src/app/main.cpp    src/app/web/WebMain.cpp
//                                                                                    with
//                                                                                    backend/web/WebPage.h
#pragma once
