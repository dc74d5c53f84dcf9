// A fresh working folder for the result services: before the folder goes, the writer thread puts everything
// it still holds into this folder's files, so nothing spills into the next test's folder.
#pragma once

#include "results/resultwriter.h"
#include "testworkdir.h"

class ResultWorkDir : public TestWorkDir
{
public:
    ~ResultWorkDir() { ResultWriter::instance()->Drain(); }
};
