<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>current window</source>
            <translation>현재 창</translation>
        </message>
        <message>
            <source>%1$@ (%2$@) · Support drag-in file translation</source>
            <translation>%1$@ (%2$@) · 파일을 끌어다 놓아 번역할 수 있습니다</translation>
        </message>
        <message>
            <source>Expand the Veltora Pro shortcut panel (summary, word marking, input, screenshot)</source>
            <translation>Veltora Pro 바로 가기 패널 펼치기 (요약, 단어 표시, 입력, 스크린샷)</translation>
        </message>
        <message>
            <source>Press and drag to snap to the left/right side of the screen · You can also directly drag in documents/pictures for translation</source>
            <translation>누른 채 끌어 화면 왼쪽/오른쪽에 붙일 수 있습니다 · 문서/그림을 바로 끌어다 놓아 번역할 수도 있습니다</translation>
        </message>
        <message>
            <source>Release to translate</source>
            <translation>놓으면 번역</translation>
        </message>
        <message>
            <source>Veltora Pro alien pets. Drag the pet to move; click the apply bubble to open the translation.</source>
            <translation>Veltora Pro 외계인 펫. 펫을 끌어 옮기고, 말풍선을 클릭하면 번역이 열립니다.</translation>
        </message>
        <message>
            <source>Observing foreground application...</source>
            <translation>앞에 있는 앱을 살펴보는 중...</translation>
        </message>
        <message>
            <source>%1$@ · Open translation</source>
            <translation>%1$@ · 번역 열기</translation>
        </message>
        <message>
            <source>Current content</source>
            <translation>현재 콘텐츠</translation>
        </message>
        <message>
            <source>Discover %1$@</source>
            <translation>%1$@ 발견</translation>
        </message>
        <message>
            <source>· Click on the bubble to open the translation</source>
            <translation>· 말풍선을 클릭하여 번역 열기</translation>
        </message>
    </context>
</TS>
