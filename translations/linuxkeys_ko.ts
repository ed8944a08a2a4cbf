<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>In-page bilingual translation needs a scriptable browser such as Chromium, Chrome, Edge, Brave, Vivaldi or Opera, with the page open in the browser window that Veltora Pro opens with its own profile. Choose "%3$@" to open the page there, or use %1$@ / %2$@ for other content.</source>
            <translation>페이지 내 이중 언어 번역에는 Chromium, Chrome, Edge, Brave, Vivaldi, Opera 같은 스크립트를 실행할 수 있는 브라우저가 필요하며, 페이지는 Veltora Pro가 전용 프로필로 여는 브라우저 창에서 열려 있어야 합니다. "%3$@"을(를) 선택해 그 창에서 페이지를 열거나, 다른 콘텐츠에는 %1$@ / %2$@를 사용하세요.</translation>
        </message>
        <message>
            <source>"%1$@" is being opened by LibreOffice. Please close the document and try again (otherwise the changes will be overwritten by it).</source>
            <translation>"%1$@"이(가) LibreOffice에서 열려 있습니다. 문서를 닫은 후 다시 시도하세요(그렇지 않으면 변경 내용이 덮어써집니다).</translation>
        </message>
        <message>
            <source>This PDF is password protected and the full text cannot be read at this time. Please remove password protection in LibreOffice before exporting the entire translation.</source>
            <translation>이 PDF는 암호로 보호되어 있어 지금은 전체 텍스트를 읽을 수 없습니다. 전체 번역을 내보내기 전에 LibreOffice에서 암호 보호를 해제하세요.</translation>
        </message>
        <message>
            <source>Show in Files</source>
            <translation>파일 관리자에서 보기</translation>
        </message>
        <message>
            <source>Selection replacement and insertion are saved by the original application and can be undone using the original application's Ctrl+Z.</source>
            <translation>선택 영역 바꾸기와 삽입은 원래 애플리케이션이 저장하며, 원래 애플리케이션의 Ctrl+Z로 되돌릴 수 있습니다.</translation>
        </message>
        <message>
            <source>First open the document in an application such as LibreOffice.</source>
            <translation>먼저 LibreOffice 같은 애플리케이션에서 문서를 여세요.</translation>
        </message>
        <message>
            <source>After opening the screen that needs to be recognized, press %1$@ to select the translation, or press %2$@ to extract only the text (you can press Tab to switch modes during box selection and press Esc to cancel).</source>
            <translation>인식할 화면을 연 뒤 %1$@을(를) 눌러 영역을 선택해 번역하거나, %2$@을(를) 눌러 텍스트만 추출하세요(영역 선택 중 Tab으로 모드 전환, Esc로 취소).</translation>
        </message>
        <message>
            <source>Unmark (%1$@)</source>
            <translation>표시 취소(%1$@)</translation>
        </message>
        <message>
            <source>Save as PNG (%1$@)</source>
            <translation>PNG로 저장(%1$@)</translation>
        </message>
        <message>
            <source>Copy image and finish (Enter / %1$@)</source>
            <translation>이미지를 복사하고 완료(Enter / %1$@)</translation>
        </message>
        <message>
            <source>%1$@ · Double %2$@</source>
            <translation>%1$@ · %2$@ 두 번</translation>
        </message>
    </context>
</TS>
