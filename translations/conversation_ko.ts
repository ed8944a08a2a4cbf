<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Explanation failed: %1$@</source>
            <translation>설명 실패: %1$@</translation>
        </message>
        <message>
            <source>Please continue to explain with pictures.</source>
            <translation>그림을 참고해 계속 설명해 주세요.</translation>
        </message>
        <message>
            <source>The current model fails the visual comprehension test. Please change the model in settings, or retest capabilities.</source>
            <translation>현재 모델이 시각 이해 테스트를 통과하지 못했습니다. 설정에서 모델을 변경하거나 기능을 다시 테스트하세요.</translation>
        </message>
        <message>
            <source>Add up to 4 images at a time.</source>
            <translation>한 번에 최대 4장의 이미지를 추가할 수 있습니다.</translation>
        </message>
        <message>
            <source>There are no images in the clipboard to paste. Copy the image or take a screenshot and try again.</source>
            <translation>클립보드에 붙여넣을 이미지가 없습니다. 이미지를 복사하거나 스크린샷을 찍은 후 다시 시도하세요.</translation>
        </message>
        <message>
            <source>Add pictures to explanation</source>
            <translation>설명에 그림 추가</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>추가</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>이미지</translation>
        </message>
        <message>
            <source>Unable to read '%1$@': %2$@</source>
            <translation>'%1$@'을(를) 읽을 수 없습니다: %2$@</translation>
        </message>
        <message>
            <source>Failed to paste image: %1$@</source>
            <translation>이미지 붙여넣기 실패: %1$@</translation>
        </message>
        <message>
            <source>Pasted picture.jpg</source>
            <translation>붙여넣은 그림.jpg</translation>
        </message>
        <message>
            <source>Clipboard image cannot be read.</source>
            <translation>클립보드 이미지를 읽을 수 없습니다.</translation>
        </message>
        <message>
            <source>Continue the conversation</source>
            <translation>대화 계속하기</translation>
        </message>
        <message>
            <source>You can continue to ask questions about this summary, or add screenshots or pictures to add context.</source>
            <translation>이 요약에 대해 계속 질문하거나, 스크린샷이나 그림을 추가해 맥락을 보충할 수 있습니다.</translation>
        </message>
        <message>
            <source>You can continue to ask questions about this result, or add screenshots or pictures to add context.</source>
            <translation>이 결과에 대해 계속 질문하거나, 스크린샷이나 그림을 추가해 맥락을 보충할 수 있습니다.</translation>
        </message>
        <message>
            <source>Answering in context...</source>
            <translation>맥락을 바탕으로 답변 중...</translation>
        </message>
        <message>
            <source>The current model failed the visual understanding test</source>
            <translation>현재 모델이 시각 이해 테스트를 통과하지 못했습니다</translation>
        </message>
        <message>
            <source>Pictures</source>
            <translation>그림</translation>
        </message>
        <message>
            <source>Copy explanation</source>
            <translation>설명 복사</translation>
        </message>
        <message>
            <source>Answering</source>
            <translation>답변 중</translation>
        </message>
        <message>
            <source>Send</source>
            <translation>보내기</translation>
        </message>
        <message>
            <source>Send a question</source>
            <translation>질문 보내기</translation>
        </message>
        <message>
            <source>Select pictures from this machine, up to 4 pictures</source>
            <translation>이 컴퓨터에서 그림 선택, 최대 4장</translation>
        </message>
        <message>
            <source>Select the screen area and join this question</source>
            <translation>화면 영역을 선택해 이 질문에 추가</translation>
        </message>
        <message>
            <source>Paste the image in the clipboard (you can also press Ctrl+V in the input box)</source>
            <translation>클립보드의 이미지 붙여넣기 (입력란에서 Ctrl+V를 눌러도 됩니다)</translation>
        </message>
        <message>
            <source>Continue to ask this summary...</source>
            <translation>이 요약에 대해 계속 질문...</translation>
        </message>
        <message>
            <source>Continue to ask about the results of this time...</source>
            <translation>이번 결과에 대해 계속 질문...</translation>
        </message>
        <message>
            <source>The current model has failed the visual understanding test, and images and screenshots are temporarily unavailable.</source>
            <translation>현재 모델이 시각 이해 테스트를 통과하지 못해 그림과 스크린샷을 잠시 사용할 수 없습니다.</translation>
        </message>
    </context>
</TS>
