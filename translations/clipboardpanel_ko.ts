<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Pro clipboard history</source>
            <translation>Veltora Pro 클립보드 기록</translation>
        </message>
        <message>
            <source>Create a new clipboard group</source>
            <translation>새 클립보드 그룹 만들기</translation>
        </message>
        <message>
            <source>Enter keyword search</source>
            <translation>키워드를 입력해 검색</translation>
        </message>
        <message>
            <source>Clear search</source>
            <translation>검색 지우기</translation>
        </message>
        <message>
            <source>Filter types or clear unpinned records</source>
            <translation>유형 필터 또는 고정되지 않은 기록 지우기</translation>
        </message>
        <message>
            <source>Shortcut keys and settings</source>
            <translation>단축키 및 설정</translation>
        </message>
        <message>
            <source>Shortcut keys</source>
            <translation>단축키</translation>
        </message>
        <message>
            <source>Enter the group name, for example: Frequently Used Links</source>
            <translation>그룹 이름 입력 (예: 자주 쓰는 링크)</translation>
        </message>
        <message>
            <source>Clipboard shortcut keys</source>
            <translation>클립보드 단축키</translation>
        </message>
        <message>
            <source>Select records up and down</source>
            <translation>위아래로 기록 선택</translation>
        </message>
        <message>
            <source>↩ / click</source>
            <translation>↩ / 클릭</translation>
        </message>
        <message>
            <source>Paste into current app</source>
            <translation>현재 앱에 붙여넣기</translation>
        </message>
        <message>
            <source>Ctrl+C</source>
            <translation>Ctrl+C</translation>
        </message>
        <message>
            <source>Copy to clipboard only</source>
            <translation>클립보드에 복사만</translation>
        </message>
        <message>
            <source>Ctrl+T</source>
            <translation>Ctrl+T</translation>
        </message>
        <message>
            <source>Translate the currently selected item</source>
            <translation>현재 선택한 항목 번역</translation>
        </message>
        <message>
            <source>Ctrl+1 ~ 9</source>
            <translation>Ctrl+1 ~ 9</translation>
        </message>
        <message>
            <source>Toggle top grouping</source>
            <translation>상단 그룹 전환</translation>
        </message>
        <message>
            <source>Ctrl+Backspace / Backspace</source>
            <translation>Ctrl+Backspace / Backspace</translation>
        </message>
        <message>
            <source>Delete selected records</source>
            <translation>선택한 기록 삭제</translation>
        </message>
        <message>
            <source>Close clipboard popup window</source>
            <translation>클립보드 팝업 닫기</translation>
        </message>
        <message>
            <source>Delete group "%1$@"</source>
            <translation>"%1$@" 그룹 삭제</translation>
        </message>
        <message>
            <source>Clear unpinned history</source>
            <translation>고정되지 않은 기록 지우기</translation>
        </message>
        <message>
            <source>Extract image text (OCR)</source>
            <translation>이미지 텍스트 추출 (OCR)</translation>
        </message>
        <message>
            <source>Translate this content</source>
            <translation>이 내용 번역</translation>
        </message>
        <message>
            <source>Remove from top</source>
            <translation>고정 해제</translation>
        </message>
        <message>
            <source>Pinned record</source>
            <translation>기록 고정</translation>
        </message>
        <message>
            <source>Move to group</source>
            <translation>그룹으로 이동</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>삭제</translation>
        </message>
        <message>
            <source>No clipboard record yet</source>
            <translation>아직 클립보드 기록이 없습니다</translation>
        </message>
        <message>
            <source>Copied text, links or screenshots will automatically appear here.</source>
            <translation>복사한 텍스트, 링크, 스크린샷이 여기에 자동으로 표시됩니다.</translation>
        </message>
        <message>
            <source>No match found</source>
            <translation>일치하는 항목이 없습니다</translation>
        </message>
        <message>
            <source>Try changing the keywords, or switching the grouping and type filtering above.</source>
            <translation>키워드를 바꾸거나 위의 그룹과 유형 필터를 전환해 보세요.</translation>
        </message>
        <message>
            <source>Unpin (click outside to collapse automatically)</source>
            <translation>고정 해제 (바깥을 클릭하면 자동으로 닫힘)</translation>
        </message>
        <message>
            <source>Fixed window (not automatically closed)</source>
            <translation>창 고정 (자동으로 닫히지 않음)</translation>
        </message>
        <message>
            <source>%1$@ items selected, %2$@ items in total</source>
            <translation>%1$@개 선택됨, 총 %2$@개</translation>
        </message>
    </context>
</TS>
