<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>There is currently no recognized document (docx/pptx/xlsx/pdf) in the foreground.</source>
            <translation>현재 앞에 인식할 수 있는 문서(docx/pptx/xlsx/pdf)가 없습니다.</translation>
        </message>
        <message>
            <source>PDF does not support direct overwriting of the original file, please use "Export the entire translation".</source>
            <translation>PDF는 원본 파일을 직접 덮어쓸 수 없습니다. "전체 번역 내보내기"를 사용하세요.</translation>
        </message>
        <message>
            <source>%1$@ / %2$@ segment</source>
            <translation>%1$@ / %2$@ 세그먼트</translation>
        </message>
        <message>
            <source>The entire bilingual PDF has been exported: %1$@. Each original page is followed by a translation page that preserves the original format; scanned pages have a text-only translation page appended to them. The original document has not been changed.</source>
            <translation>이중 언어 PDF 전체를 내보냈습니다: %1$@. 각 원본 페이지 뒤에 원래 서식을 유지한 번역 페이지가 이어지며, 스캔한 페이지에는 텍스트만 있는 번역 페이지가 추가됩니다. 원본 문서는 변경되지 않았습니다.</translation>
        </message>
        <message>
            <source>Replacement: %1$@ has been completed in the original file and reopened. No new files are generated; a restore point "rollback last replacement" is required.</source>
            <translation>교체: %1$@ 원본 파일에서 교체를 마치고 다시 열었습니다. 새 파일은 만들어지지 않습니다. 되돌리려면 "마지막 교체 되돌리기"를 사용하세요.</translation>
        </message>
        <message>
            <source>The entire translation: %1$@ has been exported and opened with the default application. The original document has not been changed.</source>
            <translation>전체 번역: %1$@ 파일을 내보내고 기본 응용 프로그램으로 열었습니다. 원본 문서는 변경되지 않았습니다.</translation>
        </message>
        <message>
            <source>There is no record that can be rolled back ("writing back to the original file" has not been done during this startup).</source>
            <translation>되돌릴 수 있는 기록이 없습니다(이번 실행 중에 "원본 파일에 다시 쓰기"를 하지 않았습니다).</translation>
        </message>
        <message>
            <source>Restored to original text before replacement: %1$@</source>
            <translation>교체 전 원문으로 복원했습니다: %1$@</translation>
        </message>
        <message>
            <source>Document file read directly: %1$@ (more accurate than OCR)</source>
            <translation>문서 파일을 직접 읽었습니다: %1$@ (OCR보다 정확합니다)</translation>
        </message>
    </context>
</TS>
