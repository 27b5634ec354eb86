#pragma once

// The scoring procedures other windows call: each reads the program-wide state, runs the scoring
// engine and writes back what the state keeps.
namespace scoring {

// ComptarJutges on the open competition file (NomBaseDades): the counts go to NumJutgesD<suffix>,
// NumJutgesE<suffix> and JutgesComptats; every count is 0 when no file is open or it cannot be read.
void ComptarJutges();

// SeguentGimnasta on the open competition file over the apparatus this workstation's profile
// shows: sets SeguentTrobat and, when found, NumActual and OrdrePasActual. A file that cannot be
// read leaves them as they were.
void SeguentGimnasta();

}  // namespace scoring
