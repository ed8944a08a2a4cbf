<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Another selection is being processed, please try again later.</source>
            <translation>다른 선택 영역을 처리하는 중입니다. 잠시 후 다시 시도하세요.</translation>
        </message>
        <message>
            <source>The document or selection has changed, please select the text again.</source>
            <translation>문서 또는 선택 영역이 변경되었습니다. 텍스트를 다시 선택하세요.</translation>
        </message>
        <message>
            <source>No text selection was read. Please select the text in the document body and then click Translate.</source>
            <translation>선택한 텍스트를 읽지 못했습니다. 문서 본문에서 텍스트를 선택한 다음 "번역"을 클릭하세요.</translation>
        </message>
    </context>
</TS>
