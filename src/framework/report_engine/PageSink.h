#pragma once

namespace mc {

class ReportDocument;

// Takes the pages of a report as generation finishes them, so a long report never has to be held
// whole: a file device writes each page and the generator then drops it.
class PageSink {
public:
    virtual ~PageSink() = default;

    // Called once per page, in order, pageIndex counting from 0. The page and the document's
    // tables (styles, images) stay valid during the call only.
    virtual void addPage(const ReportDocument &document, int pageIndex) = 0;
};

} // namespace mc
