#include "platform/ui/PrintSupport.h"

#include "platform/runtime/Files.h"
#include "platform/runtime/RunError.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>

namespace platform {

namespace {

// Why the ELF file at path would bring the loader down: a file shorter than its headers say (the
// first part of an interrupted copy, a file cut short by a full disk) is mapped past its end, and
// the first read there ends the program (SIGBUS). Empty when every part its headers name lies in
// the file, and for a file that is no 64-bit ELF file, which the loader refuses with its own reason.
QString CutShort(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const quint64 size = quint64(file.size());
    Elf64_Ehdr header{};
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return {};
    // Whether the part of count entries of entrySize bytes at offset lies in the file.
    auto inside = [size](quint64 offset, quint64 count, quint64 entrySize) {
        return offset <= size && (entrySize == 0 || count <= (size - offset) / entrySize);
    };
    bool whole = inside(header.e_phoff, header.e_phnum, header.e_phentsize) &&
                 (header.e_shoff == 0 || inside(header.e_shoff, header.e_shnum, header.e_shentsize)) &&
                 (header.e_phnum == 0 || header.e_phentsize >= sizeof(Elf64_Phdr));
    for (quint64 i = 0; whole && i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        whole = file.seek(qint64(header.e_phoff + i * header.e_phentsize)) &&
                file.read(reinterpret_cast<char*>(&segment), sizeof segment) == qint64(sizeof segment) &&
                inside(segment.p_offset, 1, segment.p_filesz);
    }
    if (whole)
        return {};
    return QStringLiteral("The print support %1 could not be loaded: the file is cut short (%2 bytes, fewer than its "
                          "headers name). Install the program again.")
        .arg(path)
        .arg(size);
}

}  // namespace

namespace {

constexpr qsizetype kPdfBlock = 64 * 1024;

}  // namespace

PdfFileOutput::PdfFileOutput(const QString& path) : file_(std::make_unique<UserFileWriter>(path))
{
    if (file_->Made()) {
        pending_.reserve(kPdfBlock * 2);
        open(QIODevice::WriteOnly);
    }
}

PdfFileOutput::~PdfFileOutput() = default;

bool PdfFileOutput::Made() const { return file_->Made() && isOpen(); }

QString PdfFileOutput::Failure() const { return file_->Failure(); }

qint64 PdfFileOutput::readData(char*, qint64) { return -1; }

qint64 PdfFileOutput::writeData(const char* data, qint64 size)
{
    if (failed_)
        return -1;
    pending_.append(data, size);
    if (pending_.size() >= kPdfBlock && !WritePending())
        return -1;
    return size;
}

bool PdfFileOutput::WritePending()
{
    if (failed_)
        return false;
    failed_ = !pending_.isEmpty() && !file_->Write(pending_);
    pending_.truncate(0);  // keeps the block's room for the next pieces
    return !failed_;
}

bool PdfFileOutput::Publish()
{
    if (!Made() || !WritePending())
        return false;
    close();
    return file_->Publish();
}

const PrintSupport* LoadPrintSupport(const QString& path, QString* problem)
{
    auto fail = [problem](const QString& why) -> const PrintSupport* {
        if (problem)
            *problem = why;
        return nullptr;
    };
    if (const QString why = CutShort(path); !why.isEmpty())
        return fail(why);
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return fail(QStringLiteral("The print support could not be loaded: %1").arg(QString::fromLocal8Bit(dlerror())));
    using Entry = const PrintSupport* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, "ZeltanPrintSupport"));
    if (!entry)
        return fail(QStringLiteral("The print support %1 has no entry.").arg(path));
    return entry();
}

const PrintSupport& Printing()
{
    static QString problem;
    static const PrintSupport* const support = []() -> const PrintSupport* {
        // The module lies beside this library, found by this library's own path.
        Dl_info self{};
        if (!dladdr(reinterpret_cast<void*>(&Printing), &self) || !self.dli_fname) {
            problem = QStringLiteral("The print support could not be found.");
            return nullptr;
        }
        return LoadPrintSupport(QFileInfo(QFile::decodeName(self.dli_fname)).absolutePath() + QStringLiteral("/") +
                                    QStringLiteral(ZELTAN_PRINT_MODULE),
                                &problem);
    }();
    if (!support)
        Raise(482, problem);
    return *support;
}

}  // namespace platform
