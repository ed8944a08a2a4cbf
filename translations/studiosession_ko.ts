<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Save screenshot</source>
            <translation>스크린샷 저장</translation>
        </message>
        <message>
            <source>Drag and drop to select an area · Supports annotation, stickers, translation and QR code recognition · Esc to cancel</source>
            <translation>드래그하여 영역 선택 · 주석, 스티커, 번역, QR 코드 인식 지원 · Esc로 취소</translation>
        </message>
        <message>
            <source>Screen recording permission is required, please authorize and take a screenshot again.</source>
            <translation>화면 기록 권한이 필요합니다. 권한을 허용한 후 다시 스크린샷을 찍어 주세요.</translation>
        </message>
        <message>
            <source>Screen capture failed, please check the "Screen Recording" permission and try again.</source>
            <translation>화면 캡처에 실패했습니다. "화면 기록" 권한을 확인한 후 다시 시도해 주세요.</translation>
        </message>
        <message>
            <source>Copied screenshot (%1$@ × %2$@) to clipboard.</source>
            <translation>스크린샷(%1$@ × %2$@)을 클립보드에 복사했습니다.</translation>
        </message>
        <message>
            <source>The screenshot has been copied and can be pasted directly with Ctrl+V</source>
            <translation>스크린샷이 복사되었습니다. Ctrl+V로 바로 붙여넣을 수 있습니다</translation>
        </message>
        <message>
            <source>The screenshot sticker is pinned to the screen.</source>
            <translation>스크린샷 스티커가 화면에 고정되었습니다.</translation>
        </message>
        <message>
            <source>Wheel zoom · Double click to close · Right click for more operations</source>
            <translation>휠로 확대/축소 · 더블 클릭으로 닫기 · 오른쪽 클릭으로 추가 작업</translation>
        </message>
        <message>
            <source>Please select the area to be scanned first</source>
            <translation>먼저 스캔할 영역을 선택해 주세요</translation>
        </message>
        <message>
            <source>No QR code or barcode detected in selection</source>
            <translation>선택 영역에서 QR 코드나 바코드를 찾지 못했습니다</translation>
        </message>
        <message>
            <source>%1$@ codes identified and copied to clipboard</source>
            <translation>코드 %1$@개를 인식하여 클립보드에 복사했습니다</translation>
        </message>
        <message>
            <source>Failed to add to AI Assistant: %1$@</source>
            <translation>AI 어시스턴트에 추가하지 못했습니다: %1$@</translation>
        </message>
        <message>
            <source>The image could not be encoded as PNG.</source>
            <translation>이미지를 PNG로 인코딩할 수 없습니다.</translation>
        </message>
        <message>
            <source>Veltora Pro-Screenshot-%1$@.png</source>
            <translation>Veltora Pro-스크린샷-%1$@.png</translation>
        </message>
        <message>
            <source>Failed to save screenshot PNG: %1$@</source>
            <translation>스크린샷 PNG를 저장하지 못했습니다: %1$@</translation>
        </message>
        <message>
            <source>Screenshot saved to %1$@</source>
            <translation>스크린샷을 %1$@에 저장했습니다</translation>
        </message>
    </context>
</TS>
