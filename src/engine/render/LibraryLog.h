#pragma once
// The messages of the libraries under the engine (FFmpeg's decoders, SDL and its image, font
// and sound parts) go to the engine log with their level, so `--log` holds them and the
// console sink's level applies, instead of each library printing to standard error itself.
// Debug chatter below the libraries' info level is dropped.
namespace engine {

struct FfmpegLibrary;

/// Installs the log hooks of the libraries; once is enough, again does nothing. FFmpeg's is
/// installed when its libraries are opened (when the first video plays), if not yet open.
void RouteLibraryLogs();
/// FFmpeg's hook, once its libraries are open (RouteLibraryLogs has FfmpegLibrary call it);
/// only after RouteLibraryLogs.
void RouteFfmpegLogs(const FfmpegLibrary& ff);

}  // namespace engine
