#pragma once
// A window test's program folder and per-user data folder, each a temporary
// folder, on the fake platform in UTC: the current folder is the program's,
// where the catalogs are looked for first, with an empty region table. A test
// class derives from it, calls MakeProgramFolder() in init() and
// RemoveProgramFolder() in cleanup().
#include <memory>
#include <string>

#include "platform/Services.h"
#include "support/Fakes.h"

namespace qnr::test {

class ProgramFolderFixture {
protected:
    // False when the folders could not be made.
    bool MakeProgramFolder() {
        program_ = std::make_unique<TempFolder>();
        userData_ = std::make_unique<TempFolder>();
        fake_ = std::make_unique<FakePlatform>();
        fake_->identity.program = program_->path();
        fake_->identity.userData = userData_->path();
        fake_->clock.zone = {0, 0, 0, false, true, "UTC"};
        services_ = fake_->services();
        startFolder_ = fake_->files.currentFolder();
        if (fake_->files.setCurrentFolder(program_->path()) != 0) return false;
        if (fake_->files.makeFolders(program_->file("CGSC/TABLES")) != 0) return false;
        WriteAll(program_->file("CGSC/TABLES/REGIONS.BIN"), {0});
        return true;
    }
    void RemoveProgramFolder() {
        fake_->files.setCurrentFolder(startFolder_);
        fake_.reset();
        program_.reset();
        userData_.reset();
    }

    std::unique_ptr<TempFolder> program_, userData_;
    std::unique_ptr<FakePlatform> fake_;
    platform::Services services_;
    std::string startFolder_;
};

}  // namespace qnr::test
