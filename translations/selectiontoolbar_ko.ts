<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Generate a translation and replace the original selection after confirmation</source>
            <translation>번역을 생성하고 확인 후 원래 선택 영역을 바꿉니다</translation>
        </message>
        <message>
            <source>Drag to pin toolbar</source>
            <translation>드래그하여 도구 막대 고정</translation>
        </message>
        <message>
            <source>More custom prompt actions</source>
            <translation>더 많은 사용자 지정 프롬프트 작업</translation>
        </message>
        <message>
            <source>Close toolbar</source>
            <translation>도구 막대 닫기</translation>
        </message>
        <message>
            <source>Read %1$@ selection</source>
            <translation>%1$@ 선택 영역 읽기</translation>
        </message>
        <message>
            <source>Reading currently selected text...</source>
            <translation>현재 선택한 텍스트를 읽는 중...</translation>
        </message>
        <message>
            <source>Selection copied</source>
            <translation>선택 영역을 복사했습니다</translation>
        </message>
        <message>
            <source>Please select the text first; if the current application does not provide selection, you can use screenshot translation.</source>
            <translation>먼저 텍스트를 선택하세요. 현재 앱이 선택 영역을 제공하지 않으면 스크린샷 번역을 사용할 수 있습니다.</translation>
        </message>
        <message>
            <source>Veltora Pro word delineation toolbar</source>
            <translation>Veltora Pro 선택 도구 막대</translation>
        </message>
        <message>
            <source>Word delineation toolbar</source>
            <translation>선택 도구 막대</translation>
        </message>
    </context>
</TS>
