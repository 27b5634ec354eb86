#pragma once

// What jobs stopped by a crash left in the user's folders, the program folder and the temporary
// folder (the working folders of new competitions, query windows and database exports, and the
// competition copies of query builds) is removed at start, except what a job running now in another
// copy of the program holds, on this computer or another one sharing the folders.
void netejarTreballsAturats();
