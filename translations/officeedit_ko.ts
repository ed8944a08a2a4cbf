<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>The selection is too long, please reduce it to less than 12,000 words. The entire document can be exported using "Export entire translation".</source>
            <translation>선택 영역이 너무 깁니다. 12,000자 이내로 줄여 주세요. 문서 전체는 "전체 번역 내보내기"로 내보낼 수 있습니다.</translation>
        </message>
        <message>
            <source>The original selection has changed and writing back has stopped. Please reselect the text.</source>
            <translation>원래 선택 영역이 바뀌어 되쓰기를 중단했습니다. 텍스트를 다시 선택해 주세요.</translation>
        </message>
        <message>
            <source>The selection exceeds 2000 words, please reduce the selection before replacing or inserting.</source>
            <translation>선택 영역이 2000자를 넘습니다. 선택 영역을 줄인 뒤 바꾸거나 삽입해 주세요.</translation>
        </message>
        <message>
            <source>The current selection only supports preview and copy, and direct writing back is not supported yet.</source>
            <translation>현재 선택 영역은 미리 보기와 복사만 지원하며, 직접 되쓰기는 아직 지원하지 않습니다.</translation>
        </message>
        <message>
            <source>· Original constituency</source>
            <translation>· 원래 선택 영역</translation>
        </message>
        <message>
            <source>View original text · %1$@ words</source>
            <translation>원문 보기 · %1$@자</translation>
        </message>
        <message>
            <source>Processing failed, please try again.</source>
            <translation>처리에 실패했습니다. 다시 시도해 주세요.</translation>
        </message>
        <message>
            <source>Generating </source>
            <translation>생성 중: </translation>
        </message>
        <message>
            <source>Reading selected text...</source>
            <translation>선택한 텍스트를 읽는 중...</translation>
        </message>
        <message>
            <source>%1$@ word selected</source>
            <translation>%1$@자 선택됨</translation>
        </message>
        <message>
            <source>Selected text copied · %1$@ words</source>
            <translation>선택한 텍스트를 복사했습니다 · %1$@자</translation>
        </message>
        <message>
            <source>This selection does not currently support direct write-back, please copy the translation; the maximum number of words written back at a time is 2,000.</source>
            <translation>이 선택 영역은 현재 직접 되쓰기를 지원하지 않습니다. 번역문을 복사하세요. 한 번에 되쓸 수 있는 최대 단어 수는 2,000입니다.</translation>
        </message>
        <message>
            <source>Unable to confirm the paragraph boundaries of the selection, writing back has stopped. Please copy the translation and use it in the document.</source>
            <translation>선택 영역의 단락 경계를 확인할 수 없어 되쓰기를 중지했습니다. 번역문을 복사하여 문서에서 사용하세요.</translation>
        </message>
        <message>
            <source>Paste sent, but write result could not be verified. Please check in the document; you can press Ctrl+Z to undo, do not write again.</source>
            <translation>붙여넣기를 보냈지만 쓰기 결과를 확인할 수 없습니다. 문서에서 확인하세요. Ctrl+Z로 실행 취소할 수 있으며, 다시 쓰지 마세요.</translation>
        </message>
    </context>
</TS>
