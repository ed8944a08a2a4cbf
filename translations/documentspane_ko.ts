<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Current document</source>
            <translation>현재 문서</translation>
        </message>
        <message>
            <source>Translate the currently visible page</source>
            <translation>현재 보이는 페이지 번역</translation>
        </message>
        <message>
            <source>Translate selected text</source>
            <translation>선택한 텍스트 번역</translation>
        </message>
        <message>
            <source>Summarize current documentation</source>
            <translation>현재 문서 요약</translation>
        </message>
        <message>
            <source>The Office reading control bar supports target language switching, hovering, translation and summary of the current page; when you need to write back, select the text to confirm.</source>
            <translation>Office 읽기 컨트롤 막대에서 대상 언어 전환, 호버, 현재 페이지의 번역과 요약을 할 수 있습니다. 다시 써넣으려면 텍스트를 선택한 뒤 확인하세요.</translation>
        </message>
        <message>
            <source>Select file…</source>
            <translation>파일 선택…</translation>
        </message>
        <message>
            <source>Export the entire translation</source>
            <translation>전체 번역 내보내기</translation>
        </message>
        <message>
            <source>Preview a bilingual document page</source>
            <translation>이중 언어 문서 페이지 미리 보기</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>취소</translation>
        </message>
        <message>
            <source>Open file</source>
            <translation>파일 열기</translation>
        </message>
        <message>
            <source>Office: Translate text, preserving workbook, paragraph and slide structure.</source>
            <translation>Office: 통합 문서, 단락, 슬라이드 구조를 유지한 채 텍스트를 번역합니다.</translation>
        </message>
        <message>
            <source>PDF: Keep the original page and generate a layout translation page according to the original coordinates; the scanned page will be automatically OCRed and the translation will be attached.</source>
            <translation>PDF: 원본 페이지를 유지하고 원래 좌표에 맞춰 배치한 번역 페이지를 만듭니다. 스캔한 페이지는 자동으로 OCR한 뒤 번역을 덧붙입니다.</translation>
        </message>
        <message>
            <source>PDFs that are password-protected and whose text cannot be read need to be password-protected first.</source>
            <translation>암호로 보호되어 텍스트를 읽을 수 없는 PDF는 먼저 암호 보호를 해제해야 합니다.</translation>
        </message>
        <message>
            <source>Select or drag the file you want to export</source>
            <translation>내보낼 파일을 선택하거나 끌어다 놓으세요</translation>
        </message>
        <message>
            <source>The ".%1$@" format is not supported yet. Please drag in a DOCX, XLSX, PPTX, PDF or TXT file.</source>
            <translation>".%1$@" 형식은 아직 지원하지 않습니다. DOCX, XLSX, PPTX, PDF 또는 TXT 파일을 끌어다 놓으세요.</translation>
        </message>
        <message>
            <source>Translating %1$@ text...</source>
            <translation>텍스트 %1$@개 번역 중...</translation>
        </message>
        <message>
            <source>Reading document…</source>
            <translation>문서를 읽는 중…</translation>
        </message>
        <message>
            <source>Translating PDF · %1$@ / %2$@ segments</source>
            <translation>PDF 번역 중 · %1$@ / %2$@ 구간</translation>
        </message>
        <message>
            <source>Translation canceled.</source>
            <translation>번역을 취소했습니다.</translation>
        </message>
        <message>
            <source>LibreOffice documents can hover or read the entire page of the currently visible page, and also support the export of independent translations.</source>
            <translation>LibreOffice 문서는 현재 보이는 페이지를 마우스오버하거나 전체 페이지로 읽을 수 있고, 별도 번역문 내보내기도 지원합니다.</translation>
        </message>
    </context>
</TS>
