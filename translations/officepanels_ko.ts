<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>This translation is being prepared…</source>
            <translation>번역을 준비하고 있습니다…</translation>
        </message>
        <message>
            <source>This section is not completed yet, please try again in the control bar.</source>
            <translation>이 부분은 아직 완료되지 않았습니다. 컨트롤 바에서 다시 시도하세요.</translation>
        </message>
        <message>
            <source>Veltora Pro Hover Translation</source>
            <translation>Veltora Pro 호버 번역</translation>
        </message>
        <message>
            <source>Veltora Pro document reading</source>
            <translation>Veltora Pro 문서 읽기</translation>
        </message>
        <message>
            <source>Press and hold the empty space and drag the control bar</source>
            <translation>빈 공간을 누른 채 컨트롤 바를 드래그하세요</translation>
        </message>
        <message>
            <source>Return to current page</source>
            <translation>현재 페이지로 돌아가기</translation>
        </message>
        <message>
            <source>Turn off document translation</source>
            <translation>문서 번역 끄기</translation>
        </message>
        <message>
            <source>Refresh</source>
            <translation>새로 고침</translation>
        </message>
        <message>
            <source>Reading selected text...</source>
            <translation>선택한 텍스트를 읽는 중...</translation>
        </message>
        <message>
            <source>Writing the original selection, please wait...</source>
            <translation>원래 선택 영역에 쓰는 중입니다. 잠시 기다려 주세요...</translation>
        </message>
        <message>
            <source>Generating </source>
            <translation>생성 중: </translation>
        </message>
        <message>
            <source>Completed · Replace or insert the original text after confirmation</source>
            <translation>완료 · 확인 후 원문을 바꾸거나 삽입할 수 있습니다</translation>
        </message>
        <message>
            <source>Completed · Results shown below</source>
            <translation>완료 · 결과가 아래에 표시됩니다</translation>
        </message>
        <message>
            <source>Processing not completed · Try again below</source>
            <translation>처리가 완료되지 않았습니다 · 아래에서 다시 시도하세요</translation>
        </message>
        <message>
            <source>· Drag panel</source>
            <translation>· 패널 드래그</translation>
        </message>
        <message>
            <source>Select text</source>
            <translation>선택한 텍스트</translation>
        </message>
        <message>
            <source>Currently visible page</source>
            <translation>현재 보이는 페이지</translation>
        </message>
        <message>
            <source>Refresh current page</source>
            <translation>현재 페이지 새로 고침</translation>
        </message>
        <message>
            <source>Automatically update visible content</source>
            <translation>보이는 내용 자동 업데이트</translation>
        </message>
        <message>
            <source>Translate selected text…</source>
            <translation>선택한 텍스트 번역…</translation>
        </message>
        <message>
            <source>Reread selected text</source>
            <translation>선택한 텍스트 다시 읽기</translation>
        </message>
        <message>
            <source>Polish selected text</source>
            <translation>선택한 텍스트 다듬기</translation>
        </message>
    </context>
</TS>
