#pragma once
// A printer that is a file never takes a job into the results file, the
// interpretation file or a recovery file, whichever name or link reaches
// them: the job is refused and said, and the file stays as it is.

// From now on, for every printer sink.
void keepPrinterOffProgramFiles();
