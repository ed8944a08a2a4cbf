<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>The translation is empty and has not been written.</source>
            <translation>번역이 비어 있어 쓰지 않았습니다.</translation>
        </message>
        <message>
            <source>The original text selection has been lost, please re-select the text and then replace it.</source>
            <translation>원문 선택 영역이 사라졌습니다. 텍스트를 다시 선택한 뒤 바꾸세요.</translation>
        </message>
        <message>
            <source>The selection range is inconsistent with the original text and has not been written. Please reselect the text.</source>
            <translation>선택 범위가 원문과 일치하지 않아 쓰지 않았습니다. 텍스트를 다시 선택하세요.</translation>
        </message>
        <message>
            <source>Keep original and insert</source>
            <translation>원문 유지하고 삽입</translation>
        </message>
        <message>
            <source>This write has been sent, please check the original input box first and do not write again.</source>
            <translation>이번 쓰기는 이미 전송되었습니다. 원래 입력란을 먼저 확인하고 다시 쓰지 마세요.</translation>
        </message>
        <message>
            <source>The original application has been closed and has not been written.</source>
            <translation>원래 애플리케이션이 종료되어 쓰지 않았습니다.</translation>
        </message>
        <message>
            <source>Unable to verify the complete content of this input box, please copy the translation.</source>
            <translation>이 입력란의 전체 내용을 확인할 수 없습니다. 번역을 복사하세요.</translation>
        </message>
        <message>
            <source>This input contains an embedded image or attachment. Copy the translation to keep it.</source>
            <translation>이 입력란에는 삽입된 이미지나 첨부 파일이 있습니다. 이를 유지하려면 번역을 복사하세요.</translation>
        </message>
        <message>
            <source>The original input box is no longer active. Copy the translation or return to the original input and translate again.</source>
            <translation>원래 입력란이 더 이상 활성 상태가 아닙니다. 번역을 복사하거나 원래 입력란으로 돌아가 다시 번역하세요.</translation>
        </message>
        <message>
            <source>The input content has changed, please select again or translate it before writing it back.</source>
            <translation>입력 내용이 바뀌었습니다. 다시 선택하거나 번역한 뒤 되돌려 쓰세요.</translation>
        </message>
        <message>
            <source>The original text selection has been changed, please re-select it and replace it.</source>
            <translation>원문 선택 영역이 바뀌었습니다. 다시 선택한 뒤 바꾸세요.</translation>
        </message>
        <message>
            <source>The focus of the original input box cannot be restored and nothing is written.</source>
            <translation>원래 입력란의 포커스를 되돌릴 수 없어 아무것도 쓰지 않았습니다.</translation>
        </message>
        <message>
            <source>Unable to restore original text selection, writing has been stopped to avoid turning replacement into append. Please reselect the text.</source>
            <translation>원문 선택 영역을 되돌릴 수 없어, 바꾸기가 덧붙이기가 되지 않도록 쓰기를 중단했습니다. 텍스트를 다시 선택하세요.</translation>
        </message>
        <message>
            <source>Unable to prepare translation, not written.</source>
            <translation>번역을 준비할 수 없어 쓰지 않았습니다.</translation>
        </message>
        <message>
            <source>The paste operation of the original application was not found and was not written. Please copy the translation and paste it manually.</source>
            <translation>원래 애플리케이션의 붙여넣기 작업을 찾지 못해 쓰지 않았습니다. 번역을 복사해 직접 붙여넣으세요.</translation>
        </message>
        <message>
            <source>The original application has not confirmed the paste operation. Please check the original input box and do not write repeatedly.</source>
            <translation>원래 애플리케이션이 붙여넣기를 확인하지 않았습니다. 원래 입력란을 확인하고 반복해서 쓰지 마세요.</translation>
        </message>
        <message>
            <source>The focus has changed after writing and the results cannot be verified.</source>
            <translation>쓴 뒤 포커스가 바뀌어 결과를 확인할 수 없습니다.</translation>
        </message>
        <message>
            <source>The written content is inconsistent with expectations and the success is not confirmed. Please check the original input box and press Ctrl+Z to undo.</source>
            <translation>쓴 내용이 예상과 달라 성공을 확인하지 못했습니다. 원래 입력란을 확인하고 Ctrl+Z로 실행 취소하세요.</translation>
        </message>
    </context>
</TS>
