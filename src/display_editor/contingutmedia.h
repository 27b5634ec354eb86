#pragma once

class QIODevice;

namespace display_editor {

// True when the device (open for reading) holds a picture that Qt decodes, or a video or sound
// file the display plays whose container holds together as far as it is read: Windows Media
// (ASF), AVI, an MPEG programme or video stream, MPEG audio (frames that follow one another, or
// an ID3 tag and a frame after it), QuickTime and MP4, Matroska. The first bytes alone never
// decide. The device is left at its start.
bool esContingutMedia(QIODevice &d);

}  // namespace display_editor
